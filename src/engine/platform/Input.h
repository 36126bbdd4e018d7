#pragma once

#include "engine/core/Math.h"

#include <span>
#include <string>
#include <string_view>

namespace Engine {

enum class Key {
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    W,
    S,
    Space,
    Enter,
    Escape,
    Backspace,
    Delete,
    Home,
    End,
    Tab,
    F1,
    F3,
    Paste,
    /// The mouse's middle button.
    MiddleMouse
};

/// A finger, or the mouse while its button is held, which is touch 0.
struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };

    int id = 0;
    Phase phase = Phase::Began;
    /// Pixels of the screen's frame, from the bottom left.
    Vector2 position{0};
    /// Movement since the last frame.
    Vector2 delta{0};
};

/// What the player does. The state changes once a frame, before the `Input` phase. A touch or key that goes down and
/// up between two frames is seen down in one frame and up in the next.
namespace Input {

/// Every touch is listed from the frame it begins to the frame it ends.
std::span<const Touch> Touches();

/// The first touch, or the hovering mouse.
Vector2 PointerPosition();
bool PointerPressed();
bool PointerHeld();
bool PointerReleased();
/// Wheel notches in this frame, positive away from the player.
float Scroll();

bool KeyPressed(Key key);
bool KeyHeld(Key key);
bool KeyReleased(Key key);
/// Arrow keys and WASD, eased from -1 to 1; x grows to the right, y upward.
Vector2 Axes();
/// Escape, or a phone's back key.
bool BackPressed();
/// Keeps this frame's back press from whoever looks after: what answered it is in front.
void TakeBack();
/// The UTF-8 text typed in this frame.
const std::string& TypedText();

// The window, the script driver and tests feed input through these; it shows in the next frame.

void SendPointerDown(int id, Vector2 position);
void SendPointerMove(int id, Vector2 position);
void SendPointerUp(int id, Vector2 position);
void SendScroll(float notches);
void SendKey(Key key, bool down);
void SendText(std::string_view text);

} // namespace Input
} // namespace Engine
