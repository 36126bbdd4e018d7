#include "game/screens/play/BoostButton.h"

#include "engine/animation/Animator.h"
#include "engine/platform/Input.h"
#include "engine/ui/Ui.h"

namespace Vostrelin {

REGISTER_COMPONENT(BoostButton);

void BoostButton::Describe(Fields& f) {
    f("_tapAnimator", _tapAnimator);
    f("TapBool", _tapBool);
}

void BoostButton::Press() {
    if (!Interactable) return;
    _tapAnimator->SetBool(_tapBool, true);
    OnTapped.Raise();
}

void BoostButton::Release() {
    _tapAnimator->SetBool(_tapBool, false);
}

void BoostButton::OnPointerDown(const PointerEvent&) {
    Press();
}

void BoostButton::OnPointerUp(const PointerEvent&) {
    Release();
}

/// The key works only where a tap would: not while a popup or a lesson covers the button.
void BoostButton::Update() {
    if (Input::KeyReleased(Key::Space)) Release();
    if (!Input::KeyPressed(Key::Space)) return;
    const std::vector<Node*> tappable = Ui::TappableNodes();
    if (std::ranges::find(tappable, &GetNode()) != tappable.end()) Press();
}

} // namespace Vostrelin
