#pragma once

#include "engine/ui/controls/Selectable.h"

namespace Engine {

/// A control that is clicked.
class Button : public Selectable {
public:
    Button() : Selectable(0.1f) {}

    /// Pressed and released over it while it is interactable: a press that came while it was not, as while it was
    /// still locked, does not click it when the finger lifts.
    Event<> clicked;

    /// Clicks it as a tap would, for a key that stands for it; false, and nothing happens, while it is hidden or
    /// not interactable.
    bool Click();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    bool _pressTaken = false;
};

} // namespace Engine
