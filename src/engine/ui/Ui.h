#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace Engine {

class Node;

/// Questions about the interface as it stands. They need no graphics context. Points are screen pixels.
namespace Ui {

/// The frontmost node that stops pointers at this point, or null.
Node* HitTest(Vector2 point);
/// All such nodes, front to back.
std::vector<Node*> HitTestAll(Vector2 point);
/// The node whose handlers would get a press at this point, or null.
Node* PressTargetAt(Vector2 point);
/// Whether a press at this point now would reach nothing, being the second tap of a double tap on a control that has
/// just taken the place of the one clicked (`PointerRouter::WithholdsAt`).
bool WithholdsPressAt(Vector2 point);
bool IsPointerOverUi(int pointerId = 0);
/// When off, no pointer event is delivered and running presses are dropped.
void SetInputEnabled(bool enabled);
/// Ends the press of that finger, if any, with no click.
void DropPress(int pointerId);
bool IsInputEnabled();

struct VisibleText {
    Node* node = nullptr;
    std::string text; ///< Without tags.
    Vector2 center{0};
    float size = 0; ///< Of its smallest letter as drawn, in screen pixels: the font's size, not its ink's height.
};

/// The texts on screen that are not faded out or masked away, back to front. They may be covered.
std::vector<VisibleText> VisibleTexts();
/// The nodes that a tap on their centre, or on a part of them that shows, would reach, disabled controls left out;
/// back to front.
std::vector<Node*> TappableNodes();

} // namespace Ui
} // namespace Engine
