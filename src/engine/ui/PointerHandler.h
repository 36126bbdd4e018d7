#pragma once

#include "engine/core/Math.h"

namespace Engine {

/// Positions are screen pixels from the bottom left.
struct PointerEvent {
    int pointerId = 0;
    Vector2 position{0};
    Vector2 pressPosition{0};
    Vector2 delta{0}; ///< Since the pointer's last event.
    bool dragging = false;
};

/// Mix into a component to hear of presses. A press goes to the nearest node, at or above what was hit, that has
/// an enabled handler. A node with a handler is hit anywhere in its rectangle, even without a graphic.
class PointerHandler {
public:
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    /// Also when the press turns into a drag of something else, such as a scroll view.
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    /// After `OnPointerUp`, when the pointer was released over the same node.
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
    /// While pressed, as the pointer leaves the node and comes back.
    virtual void OnPointerExit(const PointerEvent& /*event*/) {}
    virtual void OnPointerEnter(const PointerEvent& /*event*/) {}

protected:
    ~PointerHandler() = default;
};

/// Mix into a component to hear of drags and of the mouse wheel. They are routed as presses are.
class DragHandler {
public:
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
    /// In notches; positive is away from the player.
    virtual void OnWheel(float /*notches*/) {}

protected:
    ~DragHandler() = default;
};

} // namespace Engine
