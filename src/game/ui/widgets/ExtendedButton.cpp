/*
 * Remembers whether a pointer is held on the button, and raises an event after each visual
 * transition so that others can follow its look.
 */
#include "game/ui/widgets/ExtendedButton.h"

namespace Vostrelin {

REGISTER_COMPONENT(ExtendedButton);

void ExtendedButton::Describe(Fields& f) {
    Button::Describe(f);
    f("_keepPressedWhileHeld", _keepPressedWhileHeld);
}

void ExtendedButton::OnPointerDown(const PointerEvent& event) {
    _pointerDown = true;
    Button::OnPointerDown(event);
}

void ExtendedButton::OnPointerUp(const PointerEvent& event) {
    _pointerDown = false;
    Button::OnPointerUp(event);
    PointerUp.Raise(event);
}

void ExtendedButton::OnDisable() {
    _pointerDown = false;
    Button::OnDisable();
}

void ExtendedButton::DoStateTransition(SelectionState state, bool instant) {
    // While held with the option on, a move to Highlighted is drawn and announced as Pressed;
    // Disabled still gets through.
    if (_keepPressedWhileHeld && _pointerDown && state != SelectionState::Disabled) state = SelectionState::Pressed;
    Button::DoStateTransition(state, instant);
    OnEntered(state).Raise();
}

} // namespace Vostrelin
