#pragma once

#include "engine/ui/controls/Selectable.h"

namespace Engine {

/// A control that is clicked.
class Button : public Selectable {
public:
    Button() : Selectable(0.1f) {}

    /// Released over it while it is interactable.
    Event<> clicked;

    void OnPointerClick(const PointerEvent& event) override;
};

} // namespace Engine
