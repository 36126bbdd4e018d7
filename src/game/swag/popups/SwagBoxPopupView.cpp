#include "game/swag/popups/SwagBoxPopupView.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/popups/SwagBoxRevealVfx.h"
#include "game/swag/popups/SwagItemStage.h"
#include "game/swag/popups/SwagLegendaryDrummer.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagBoxPopupView);

namespace {
constexpr float ShowDuration = 0.5f, LabelFadeDuration = 0.35f;
constexpr float OpenBurstDelay = 0.5f, RevealDelayAfterBurst = 0.75f, PauseAfterRubies = 0.25f;
constexpr float OpenMaxDuration = 2, HideMaxDuration = 1, ConvertMaxDuration = 1.1f;
} // namespace

void SwagBoxPopupView::BoxTypeVisuals::Describe(Fields& f) {
    f("boxAnimator", boxAnimator);
    f("model", model);
    f("itemHolder", itemHolder);
    f("label", label);
    f("chestGlowColor", chestGlowColor);
}

void SwagBoxPopupView::Describe(Fields& f) {
    SwagRevealView::Describe(f);
    f("_boxTypeVisuals", _boxTypeVisuals);
    f("_labelGroup", _labelGroup);
    f("_labelText", _labelText);
    f("_openButton", _openButton);
    f("_openButtonText", _openButtonText);
    f("_openButtonGroup", _openButtonGroup);
}

void SwagBoxPopupView::Setup(SwagBoxType boxType, std::vector<SwagReward> rewards) {
    _rewards = std::move(rewards);
    for (const auto& [type, visuals] : _boxTypeVisuals)
        visuals.boxAnimator->GetNode().SetActive(type == boxType);
    _visuals = _boxTypeVisuals[boxType];
    _visuals.boxAnimator->ClipEventRaised.Subscribe(this, [this] { _boxAnimationFinished.TrySetResult(); });
    _labelText->SetText(_visuals.label);
    _openButton->clicked.Subscribe(this, [this] {
        if (!std::exchange(_boxOpened, true)) OpenSequenceAsync(_openSequence.Restart(DestroyToken())).Forget();
    });
    Pulse(_openButtonText->GetNode());
    if (!_rewards.empty()) ApplyReward();
}

void SwagBoxPopupView::ApplyReward() {
    Present(_rewards[_rewardIndex], _visuals.itemHolder, _visuals.chestGlowColor);
    _claimButtonText->SetText(IsLastReward() ? "Tap to claim" : "Tap for next");
}

Task<> SwagBoxPopupView::ShowAsync(CancellationToken ct) {
    Audio::Play("BoxAppear");
    co_await Fade(_mainCanvasGroup, true, ShowDuration, ct);
    co_await Fade(_openButtonGroup, true, ButtonFadeDuration, ct);
}

Task<> SwagBoxPopupView::OpenSequenceAsync(CancellationToken ct) {
    co_await Fade(_openButtonGroup, false, ButtonFadeDuration, ct, ButtonFadeOutDelay);
    co_await PlayLegendaryDrumRoll(ct);
    _revealVfx->PlayAnticipation();
    PlayBoxAnimation("Open", OpenMaxDuration, ct).Forget();
    Audio::Play("BoxOpen");
    Fade(_labelGroup, false, LabelFadeDuration, ct).Forget();
    co_await Delay(OpenBurstDelay, ct);
    if (!_rewards.empty()) {
        PlayReveal(ct);
        co_await Delay(RevealDelayAfterBurst, ct);
        PlayItemBurst();
    }
    co_await OfferClaimAsync(ct);
}

Task<> SwagBoxPopupView::ClaimAsync(CancellationToken ct) {
    const bool pays = !_rewards.empty() && _rewards[_rewardIndex].Rubies > 0;
    if (pays || !IsLastReward()) co_await Fade(_claimButtonGroup, false, ButtonFadeDuration, ct, ButtonFadeOutDelay);
    if (pays) co_await ConvertDuplicateAsync(ct);
    if (IsLastReward())
        RequestClose();
    else
        co_await NextRewardAsync(ct);
}

Task<> SwagBoxPopupView::ConvertDuplicateAsync(CancellationToken ct) {
    const SwagReward& reward = _rewards[_rewardIndex];
    // A new set pays for the parts that were owned, and stays.
    if (!reward.IsNew) {
        Audio::Play("Duplicate");
        _revealVfx->FadeOut(FadeOutDuration);
        co_await PlayBoxAnimation("Convert", ConvertMaxDuration, ct);
        _stage->Clear();
    }
    int after = 0;
    for (size_t later = _rewardIndex + 1; later < _rewards.size(); ++later)
        after += _rewards[later].Rubies;
    co_await ShowCreditedRubiesAsync(reward.Rubies, after, ct);
    co_await Delay(PauseAfterRubies, ct);
    Fade(_currencyDisplayRubiesCanvasGroup, false, FadeOutDuration, ct).Forget();
    if (!reward.IsNew && !IsLastReward()) _visuals.boxAnimator->Play("SwagBoxOpened");
}

Task<> SwagBoxPopupView::NextRewardAsync(CancellationToken ct) {
    Fade(_rewardGroup, false, FadeOutDuration, ct).Forget();
    Fade(_badgeGroup, false, FadeOutDuration, ct).Forget();
    co_await ShrinkItemAsync(ct);
    ++_rewardIndex;
    co_await PlayLegendaryDrumRoll(ct);
    ApplyReward();
    Tweens::Scale(_stage->GetNode(), 1.0f, ItemSwapDuration).SetEase(Ease::OutBack);
    PlayReveal(ct);
    PlayItemBurst();
    co_await Delay(ItemSwapDuration, ct);
    co_await OfferClaimAsync(ct);
}

Task<> SwagBoxPopupView::PlayLegendaryDrumRoll(CancellationToken ct) {
    if (_rewards.empty()) co_return;
    const SwagRarity rarity = _rewards[_rewardIndex].Item->rarity;
    if (rarity != SwagRarity::Legendary && rarity != SwagRarity::Modifier) co_return;
    _revealVfx->FadeOut(FadeOutDuration);
    _visuals.model->SetActive(false);
    const auto showBox = [model = _visuals.model] {
        if (model) model->SetActive(true);
    };
    const ScopeExit finally(showBox);
    co_await _legendaryDrummer->PlayAsync(ct, showBox);
}

Task<> SwagBoxPopupView::PlayBoxAnimation(const char* trigger, float maxDuration, CancellationToken ct) {
    _boxAnimationFinished = {};
    _visuals.boxAnimator->SetTrigger(trigger);
    co_await WithTimeout(_boxAnimationFinished.GetTask(), maxDuration, ct);
}

Task<> SwagBoxPopupView::HideAsync(CancellationToken ct) {
    _openSequence.Cancel();
    // A fading group cannot fade a model, so the box shrinks away by its own clip.
    const Task<> box = _boxOpened ? PlayBoxAnimation("Hide", HideMaxDuration, ct) : Task<>();
    return WhenAll({box, FadeAwayAsync(ct)});
}

} // namespace Vostrelin
