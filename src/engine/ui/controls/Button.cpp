#include "engine/ui/controls/Button.h"

namespace Engine {

REGISTER_COMPONENT(Button);

bool Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    clicked.Raise();
    return true;
}

void Button::OnPointerDown(const PointerEvent& event) {
    _pressTaken = IsInteractable();
    Selectable::OnPointerDown(event);
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    if (std::exchange(_pressTaken, false) && IsInteractable()) clicked.Raise();
}

} // namespace Engine
