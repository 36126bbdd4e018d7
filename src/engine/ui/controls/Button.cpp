#include "engine/ui/controls/Button.h"

namespace Engine {

REGISTER_COMPONENT(Button);

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    if (IsInteractable()) clicked.Raise();
}

} // namespace Engine
