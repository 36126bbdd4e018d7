#pragma once

#include "engine/core/Object.h"
#include "engine/ui/CanvasItems.h"
#include "engine/ui/PointerHandler.h"

#include <span>

namespace Engine {

struct Touch;

/// Turns the frame's touches into presses, clicks and drags for the nodes under them.
class PointerRouter {
public:
    /// In pixels.
    static constexpr float DragThreshold = 10;

    static bool HasHandler(const Node& node);
    static bool IsHit(const CanvasItem& item, Vector2 point);
    static Node* HitTest(std::span<const CanvasItem> items, Vector2 point);
    /// The nearest node at or above `hit` that takes presses.
    static Node* PressTarget(Node* hit);

    void Route();
    /// Ends that finger's press now, with no click: for a finger that something above the interface has taken.
    void Drop(int pointerId);

    bool enabled = true;

private:
    struct Press {
        PointerEvent event;
        Ref<Node> pressed;
        Ref<Node> dragged;
        bool inside = true;
    };

    void Begin(const Touch& touch);
    static void Move(Press& press, Vector2 position);
    static void End(const Press& press, bool mayClick);

    std::vector<Press> _presses;
};

} // namespace Engine
