/*
 * Runs the steps that reveal popups share for one reward. Present fills the stage, texts, badges
 * and light, PlayReveal starts the effects, and OfferClaimAsync fades the claim button in and then
 * accepts a tap, which starts the subclass's ClaimAsync. Present has to come before the effects,
 * since it sets the _stage and _revealSound that they use.
 */
#include "game/swag/popups/SwagRevealView.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/audio/Audio.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/controls/Button.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/popups/SwagBoxRevealVfx.h"
#include "game/swag/popups/SwagItemStage.h"
#include "game/swag/popups/SwagLegendaryDrummer.h"
#include "game/swag/popups/SwagPopupItemEffectVisual.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {

void SwagRevealView::RarityGlow::Describe(Fields& f) {
    f("color", color);
    f("scale", scale);
    f("revealSound", revealSound);
}

void SwagRevealView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_mainCanvasGroup", _mainCanvasGroup);
    f("_rewardGroup", _rewardGroup);
    f("_badgeGroup", _badgeGroup);
    f("_claimButtonGroup", _claimButtonGroup);
    f("_currencyDisplayRubiesCanvasGroup", _currencyDisplayRubiesCanvasGroup);
    f("_claimButtonText", _claimButtonText);
    f("_revealVfx", _revealVfx);
    f("_legendaryDrummer", _legendaryDrummer);
    f("_claimButton", _claimButton);
    f("_nameText", _nameText);
    f("_rarityText", _rarityText);
    f("_rarityDividers", _rarityDividers);
    f("_newBadge", _newBadge);
    f("_duplicateBadge", _duplicateBadge);
    f("_effectBlock", _effectBlock);
    f("_openParticles", _openParticles);
    f.Optional("_rarityBackground", _rarityBackground);
    f("_rarityGlows", _rarityGlows);
    f.Optional("_badgePulseScale", _badgePulseScale);
    f.Optional("_badgePulseDuration", _badgePulseDuration);
    f.Optional("_buttonFadeDuration", _buttonFadeDuration);
    f.Optional("_buttonFadeOutDelay", _buttonFadeOutDelay);
    f.Optional("_revealFadeDuration", _revealFadeDuration);
    f.Optional("_fadeOutDuration", _fadeOutDuration);
    f.Optional("_itemSwapDuration", _itemSwapDuration);
    f.Optional("_buttonPulseScale", _buttonPulseScale);
    f.Optional("_buttonPulseDuration", _buttonPulseDuration);
}

void SwagRevealView::OnCreate() {
    PopupView::OnCreate();
    _claimButton->clicked.Subscribe(this, &SwagRevealView::HandleClaimClicked);
    // The endless pulses are started once, here: a second call would take the scale of that
    // moment, somewhere in mid-pulse, as its new base.
    Pulse(_claimButtonText->GetNode(), _buttonPulseScale, _buttonPulseDuration);
    Pulse(*_newBadge, _badgePulseScale, _badgePulseDuration);
}

// The peak is a factor on the target's present scale: from 2, a peak of 1.05 swings between 2 and
// 2.1. A full pulse lasts two half periods.
void SwagRevealView::Pulse(Node& target, float peak, float halfPeriod) {
    Tweens::Scale(target, target.LocalScale() * peak, halfPeriod)
        .SetEase(Ease::InOutSine)
        .SetLoops(Tween::Forever, LoopType::Yoyo);
}

Task<> SwagRevealView::FadeGroup(Ref<CanvasGroup> group, bool visible, float duration, CancellationToken ct,
                                 float delay) {
    if (!group) co_return;
    // Ends a fade still running on this group, so that two of them don't pull its alpha in
    // opposite ways.
    Tweens::Kill(*group);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    co_await Tweens::Fade(*group, visible ? 1 : 0, duration).SetDelay(delay).Await(ct, TweenCancel::KillAndThrow);
    // The group can be destroyed during the wait. Throwing also stops the caller from going on as
    // if the fade had finished.
    if (!group) throw Cancelled();
    group->SetInteractable(visible);
    group->SetBlocksRaycasts(visible);
}

void SwagRevealView::Present(const SwagReward& reward, Ref<SwagItemStage> stage, Color chestColor,
                             Ref<Node> chestAnchor, Ref<SwagBoxGlowVolume> interiorVolume) {
    const SwagBoxItemConfig& item = *reward.Item;
    _stage = stage;
    // Show runs this lambda before it returns and doesn't keep it, so capturing by reference
    // holds. Only a set is dressed in its outfit; a single item keeps the look of its prefab.
    _stage->Show(reward.Set ? _swag->Catalogue().SetPreviewPig() : item.PopupPrefab(), item.icon, [&](Node& model) {
        auto* rig = model.GetInChildren<SkinReferences>(Search::IncludeInactive);
        if (rig && reward.Set) _swag->DressLook(*rig, item.Character(), reward.Outfit);
    });

    const Color color = reward.RarityColor;
    const RarityGlow* known = _rarityGlows.Find(item.rarity);
    // A rarity without an entry still gets a light: the reward's own colour at scale 1, with no
    // sound.
    const RarityGlow glow = known ? *known : RarityGlow{color, 1, ""};
    _revealVfx->Configure(chestAnchor, _stage->GetNode(), chestColor, glow.color, interiorVolume, glow.scale);
    _revealSound = glow.revealSound;

    _nameText->SetText(reward.Set ? reward.Set->displayName : item.displayName);
    _rarityText->SetText(EnumName(item.rarity));
    _rarityText->SetColor(color);
    for (const Ref<Graphic>& divider : _rarityDividers)
        divider->SetColor(color);
    if (_rarityBackground) {
        _rarityBackground->settings.color = color;
        _rarityBackground->StopAndClear();
    }
    _newBadge->SetActive(reward.IsNew);
    _duplicateBadge->SetActive(!reward.IsNew);
    ShowEffect(reward);
}

void SwagRevealView::ShowEffect(const SwagReward& reward) {
    const SwagBoxItemConfig& item = *reward.Item;
    // A skin that has a bonus goes to Show, so that its bonus is seen; the captions are for sets
    // and for skins without one.
    if (reward.Set || (item.effects.empty() && item.itemType == SwagItemType::Skin))
        _effectBlock->ShowCaption(reward.Set ? (reward.IsNew ? "NEW SET" : "SET")
                                             : (reward.IsNew ? "NEW SKIN" : "SKIN"));
    else
        _effectBlock->Show(&item);
}

void SwagRevealView::PlayReveal(CancellationToken ct) {
    _revealVfx->PlayReveal();
    if (!_revealSound.empty()) Audio::Play(_revealSound);
    // Not awaited, so the fade runs beside the badge's pop from 0.6 to full scale.
    FadeGroup(_badgeGroup, true, _revealFadeDuration, ct).Forget();
    Tweens::Scale(_badgeGroup->GetNode(), 1.0f, 0.35f).From(0.6f).SetEase(Ease::OutBack);
}

void SwagRevealView::PlayRarityBackground() {
    if (_rarityBackground) _rarityBackground->Play();
}

void SwagRevealView::PlayItemBurst() {
    // Present can bring another stage, so the burst is moved to the current one each time.
    _openParticles->GetNode().SetPosition(_stage->GetNode().Position());
    _openParticles->Play();
}

Task<> SwagRevealView::OfferClaimAsync(CancellationToken ct) {
    if (_stage) co_await FadeGroup(_rewardGroup, true, _revealFadeDuration, ct);
    co_await FadeGroup(_claimButtonGroup, true, _buttonFadeDuration, ct);
    // Set after both fades; a cancelled fade throws before this line, and taps stay without
    // effect.
    _claimOffered = true;
}

void SwagRevealView::HandleClaimClicked() {
    // Reads and withdraws the offer in one step, so a second tap can't claim the same reward
    // again.
    if (std::exchange(_claimOffered, false)) ClaimAsync(DestroyToken()).Forget();
}

Task<> SwagRevealView::ShrinkItemAsync(CancellationToken ct) {
    // This shrinks the stage's own node, not the model on it, so showing another model there
    // doesn't bring the scale back.
    return Tweens::Scale(_stage->GetNode(), 0.0f, _itemSwapDuration)
        .SetEase(Ease::InBack)
        .Await(ct, TweenCancel::KillAndThrow);
}

void SwagRevealView::ShowRubiesCounter(CancellationToken ct) {
    FadeGroup(_currencyDisplayRubiesCanvasGroup, true, _revealFadeDuration, ct).Forget();
}

Task<> SwagRevealView::ShowCreditedRubiesAsync(int rubies, int after) {
    // The balance already holds these rubies, so the count has to start lower. With a balance of
    // 100, 30 rubies to show and 20 after them, it starts at 50 and the flight brings it to 80.
    const VisualizationPayload flight{.SpawnWorldPosition = _stage->GetNode().Position(),
                                      .FakeBalance = _currency->GetBalance(Currency::Rubies) - rubies - after,
                                      .ExactParticleCount = rubies};
    return _displayService->AddCurrencyVisualized(Currency::Rubies, rubies, flight, CurrencySource::SwagDuplicate);
}

Task<> SwagRevealView::FadeAwayAsync(CancellationToken ct) {
    // The light fades over the same time as the whole view, while the model and the particles go
    // at once.
    _revealVfx->FadeOut(_fadeOutDuration);
    if (_stage) _stage->Clear();
    _openParticles->StopAndClear();
    if (_rarityBackground) _rarityBackground->StopAndClear();
    return FadeGroup(_mainCanvasGroup, false, _fadeOutDuration, ct);
}

} // namespace Vostrelin
