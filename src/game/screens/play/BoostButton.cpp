#include "game/screens/play/BoostButton.h"

#include "engine/animation/Animator.h"

namespace Vostrelin {

REGISTER_COMPONENT(BoostButton);

void BoostButton::Describe(Fields& f) {
    f("_tapAnimator", _tapAnimator);
    f("TapBool", _tapBool);
}

void BoostButton::OnPointerDown(const PointerEvent&) {
    if (!Interactable) return;
    _tapAnimator->SetBool(_tapBool, true);
    OnTapped.Raise();
}

void BoostButton::OnPointerUp(const PointerEvent&) {
    _tapAnimator->SetBool(_tapBool, false);
}

} // namespace Vostrelin
