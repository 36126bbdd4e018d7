/*
 * Drives one reward cell: its icon, its amount label and its two clips. The animator's clip event
 * is passed on as `ParticlesRequested`, so the owner can time the currency's flight without
 * knowing the animator. The amount setters differ in whether the label may choose its own font
 * size, and that mode stays until another setter changes it.
 */
#include "game/economy/rewards/popup/RewardsPopupItemView.h"

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/scene/AnimatorExtensions.h"

namespace Vostrelin {

REGISTER_COMPONENT(RewardsPopupItemView);

void RewardsPopupItemView::Describe(Fields& f) {
    f("_icon", _icon);
    f("_amount", _amount);
    f("_animator", _animator);
}

void RewardsPopupItemView::OnCreate() {
    _animator->ClipEventRaised.Subscribe(this, [this] { ParticlesRequested.Raise(); });
}

void RewardsPopupItemView::Setup(const Sprite& icon, std::string amount, float iconScale) {
    _icon->SetSprite(icon);
    _icon->GetNode().SetLocalScale(Vector3(iconScale));
    SetAmount(std::move(amount));
}

void RewardsPopupItemView::SetAmount(std::string amount) {
    _amount->SetText(std::move(amount));
}

void RewardsPopupItemView::SetAmount(std::string amount, float fontSize) {
    // With automatic sizing left on, the size set next would not be binding.
    _amount->SetAutoSize(false);
    _amount->SetFontSize(fontSize);
    _amount->SetText(std::move(amount));
}

void RewardsPopupItemView::KeepAmountOnOneLine() {
    _amount->SetWrap(false);
}

void RewardsPopupItemView::FitAmount(std::string amount, float maxFontSize) {
    _amount->SetAutoSize(true);
    _amount->SetFontSize(maxFontSize);
    _amount->SetText(std::move(amount));
}

float RewardsPopupItemView::FitAmountSize(std::string amount) {
    _amount->SetAutoSize(true);
    _amount->SetText(std::move(amount));
    // Read after the text is set, so the size belongs to the new text.
    return _amount->GetLayout().fontSize;
}

Task<> RewardsPopupItemView::PlayShowAsync() {
    // Not a coroutine: the sound starts with the call, even if the task is never awaited.
    Audio::Play("Pop");
    return AnimatorExtensions::SetTriggerByStateNameAsync(_animator, "Show", DestroyToken());
}

Task<> RewardsPopupItemView::PlayAcquireAsync() {
    return AnimatorExtensions::SetTriggerByStateNameAsync(_animator, "Acquire", DestroyToken());
}

} // namespace Vostrelin
