#include "engine/ui/controls/Button.h"

#include "engine/audio/Audio.h"

namespace Engine {

REGISTER_COMPONENT(Button);

void Button::Describe(Fields& f) {
    Selectable::Describe(f);
    f("sound", _sound);
}

void Button::Raise() {
    // One that nothing listens to does nothing, as a backdrop that only stops taps, and so says nothing.
    if (clicked.HasSubscribers()) Audio::Play(Sound());
    clicked.Raise();
}

bool Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    Raise();
    return true;
}

void Button::OnPointerDown(const PointerEvent& event) {
    _pressTaken = IsInteractable();
    Selectable::OnPointerDown(event);
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    if (std::exchange(_pressTaken, false) && IsInteractable()) Raise();
}

} // namespace Engine
