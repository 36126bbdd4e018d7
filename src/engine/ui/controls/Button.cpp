#include "engine/ui/controls/Button.h"

namespace Engine {

REGISTER_COMPONENT(Button);

void Button::OnPointerDown(const PointerEvent& event) {
    _pressTaken = IsInteractable();
    Selectable::OnPointerDown(event);
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    if (std::exchange(_pressTaken, false) && IsInteractable()) clicked.Raise();
}

} // namespace Engine
