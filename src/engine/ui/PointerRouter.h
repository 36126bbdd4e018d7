#pragma once

#include "engine/core/Object.h"
#include "engine/ui/CanvasItems.h"
#include "engine/ui/PointerHandler.h"

#include <optional>
#include <span>

namespace Engine {

struct Touch;

/// Turns the frame's touches into presses, clicks and drags for the nodes under them.
class PointerRouter {
public:
    /// In pixels.
    static constexpr float DragThreshold = 10;
    /// From a click's release to the next press, in unscaled seconds: the second tap of a double tap.
    static constexpr float DoubleTapSeconds = 0.4f;

    static bool HasHandler(const Node& node);
    static bool IsHit(const CanvasItem& item, Vector2 point);
    static Node* HitTest(std::span<const CanvasItem> items, Vector2 point);
    /// The nearest node at or above `hit` that takes presses.
    static Node* PressTarget(Node* hit);

    void Route();
    /// Ends that finger's press now, with no click: for a finger that something above the interface has taken.
    void Drop(int pointerId);
    /// Whether a press at this point now would be withheld: it comes within `DoubleTapSeconds` of a control's click,
    /// inside the place of the control clicked, and would land on another control, which has just appeared there in
    /// its stead (the button that replaced it, or one beneath a popup that the click closed). A finger that hammers on
    /// is withheld until it rests for that long. Other handlers, such as a stick or a drag area, neither start nor
    /// take the rule.
    bool WithholdsAt(Vector2 point) const;

    bool enabled = true;

private:
    struct Press {
        PointerEvent event;
        Ref<Node> pressed;
        Ref<Node> dragged;
        bool inside = true;
        bool withheld = false;
    };
    struct Click {
        Ref<Node> node;
        /// Where the control lay when it was clicked, in screen pixels.
        Rect place;
        float releasedAt = 0;
    };

    void Begin(const Touch& touch);
    static void Move(Press& press, Vector2 position);
    void End(const Press& press, bool mayClick);
    bool Withholds(const Node* target, Vector2 point) const;

    std::vector<Press> _presses;
    std::optional<Click> _lastClick;
};

} // namespace Engine
