/*
 * Plays a timed nitro show on the skin in view. A press switches it on and sets a deadline, Update
 * switches it off once the unscaled clock gets there, and disabling ends it early. SetNitro passes
 * the flag to the scenery and then to the skin, which it asks the carousel for on each call.
 */
#include "game/shop/bundles/ShowcaseNitroButton.h"

#include "engine/animation/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flight/body/PigAnimator.h"
#include "game/flight/body/effects/PigParticlesBoost.h"
#include "game/shop/bundles/ShowcaseSkinCarousel.h"
#include "game/shop/showcase/GoatBob.h"
#include "game/shop/showcase/ParticleSpeedToggle.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {

REGISTER_COMPONENT(ShowcaseNitroButton);

void ShowcaseNitroButton::Describe(Fields& f) {
    f.Optional("_carousel", _carousel);
    f.Optional("_wind", _wind);
    f.Optional("_bob", _bob);
    f("_nitroTrigger", _nitroTrigger);
    f("_idleTrigger", _idleTrigger);
    f("_nitroSeconds", _nitroSeconds);
}

void ShowcaseNitroButton::OnPointerDown(const PointerEvent&) {
    if (!CanvasGroup::AllowInteraction(GetNode())) return;
    SetNitro(true);
    // A press during the show moves the deadline: with 3 seconds, presses at 10 and 12 end it at
    // 15.
    _stopAt = Time::UnscaledNow() + _nitroSeconds;
}

void ShowcaseNitroButton::OnDisable() {
    _stopAt.reset();
    SetNitro(false);
}

void ShowcaseNitroButton::Update() {
    if (_stopAt && Time::UnscaledNow() >= *_stopAt) StopNitro();
}

void ShowcaseNitroButton::StopNitro() {
    _stopAt.reset();
    SetNitro(false);
}

void ShowcaseNitroButton::SetNitro(bool active) {
    if (_wind) _wind->SetFast(active);
    if (_bob) _bob->SetNitro(active);
    // Wind and bob are already set by now, so they react even when no skin is loaded.
    if (!_carousel || !_carousel->CurrentSkinRefs()) return;
    const SkinReferences& rig = *_carousel->CurrentSkinRefs();
    // A nitro node of the skin's own takes precedence; the boost particles are used only without
    // one.
    if (const Ref<Node> nitro = _carousel->CurrentNitro())
        nitro->SetActive(active);
    else if (rig.PigParticlesBoost())
        rig.PigParticlesBoost()->SetBoost(active);
    const std::string& trigger = active ? _nitroTrigger : _idleTrigger;
    if (rig.PigAnimator() && rig.PigAnimator()->Animator() && !trigger.empty())
        rig.PigAnimator()->Animator()->SetTrigger(trigger);
}

} // namespace Vostrelin
