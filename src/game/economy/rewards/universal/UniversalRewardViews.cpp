/*
 * Shows one reward as an amount and an icon, and plays its show and acquire animations through
 * animator triggers. The base view treats its label, icon and animator as optional, so a template
 * without them skips those steps. An animation clip can raise a named event on the animator; the
 * base turns it into PlayCurrencyParticles, and the currency view passes that on as
 * ShowParticlesEvent with itself as the argument.
 */
#include "game/economy/rewards/universal/UniversalRewardViews.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/scene/AnimatorExtensions.h"
#include "game/common/text/PriceFormatterUtility.h"

namespace Vostrelin {

REGISTER_COMPONENT(UniversalCurrencyView);

constexpr std::string_view ParticlesClipEvent = "PlayCurrencyParticles";

void UniversalRewardViewBase::Describe(Fields& f) {
    f.Optional("_rewardNameLoc", _rewardNameLoc);
    f.Optional("_rewardAmount", _rewardAmount);
    f.Optional("_icon", _icon);
    f.Optional("_animator", _animator);
    f("_showTrigger", _showTrigger);
    f("_acquireTrigger", _acquireTrigger);
}

void UniversalRewardViewBase::OnCreate() {
    if (_animator)
        _animator->ClipEventRaised.Subscribe(this, [this](const ClipEvent& event) {
            if (event.name == ParticlesClipEvent) PlayCurrencyParticles();
        });
}

void UniversalRewardViewBase::SetAmount(double amount) {
    _amount = amount;
    if (_rewardAmount) _rewardAmount->SetText(PriceFormatterUtility::FormatPrice(amount, " "));
}

// Amount() gives the final value from the start, while only the label lags. Counting from 100 to
// 200, the label passes through rounded whole numbers, yet Amount() is already 200. A duration of
// zero or less writes the final text at once.
Task<> UniversalRewardViewBase::SetAmount(double amount, double previousAmount, float duration) {
    _amount = amount;
    if (!_rewardAmount) co_return;
    if (duration <= 0) {
        _rewardAmount->SetText(PriceFormatterUtility::FormatPrice(amount, " "));
        co_return;
    }
    // The tween's callback holds its own reference to the label, so it does not reach through this
    // view.
    const Ref<Text> label = _rewardAmount;
    co_await Tweens::Value(
        previousAmount, amount, duration,
        [label](double shown) { label->SetText(PriceFormatterUtility::FormatPrice(RoundHalfEven(shown), " ")); })
        .SetLink(*this)
        .Await(DestroyToken());
}

void UniversalRewardViewBase::SetIcon(const Sprite& sprite) {
    if (_icon && sprite) _icon->SetSprite(sprite);
}

void UniversalRewardViewBase::SetIconScale(float scale) {
    if (_icon) _icon->GetNode().SetLocalScale(Vector3(scale));
}

Task<> UniversalRewardViewBase::PlayShowAnimationAsync() {
    Audio::Play("Pop");
    return PlayTriggerAsync(_showTrigger);
}

Task<> UniversalRewardViewBase::PlayAcquireAnimationAsync() {
    // The multiplier goes before the trigger is set, so it is not seen during the acquire
    // animation.
    HideMultiplier();
    return PlayTriggerAsync(_acquireTrigger);
}

Task<> UniversalRewardViewBase::PlayTriggerAsync(const std::string& trigger) {
    // Without an animator or a trigger name the task is already finished, so a caller that awaits
    // it goes straight on.
    if (!_animator || trigger.empty()) return {};
    return AnimatorExtensions::SetTriggerByStateNameAsync(_animator, trigger, DestroyToken());
}

void UniversalCurrencyView::Describe(Fields& f) {
    UniversalRewardViewBase::Describe(f);
    f("_currencyType", _currencyType);
}

std::string UniversalCurrencyView::Key() const {
    return std::string(EnumName(_currencyType));
}

void UniversalCurrencyView::PlayCurrencyParticles() {
    ShowParticlesEvent.Raise(*this);
}

} // namespace Vostrelin
