/*
 * Reveals a single item with a build-up that depends on its rarity. Setup picks the timing preset,
 * presents the reward and hides the item; ShowAsync then runs fade-in, optional drum roll,
 * anticipation and reveal in turn, and ends by offering the claim. ClaimAsync pays out a
 * duplicate's rubies before it asks to close.
 */
#include "game/swag/popups/SwagItemRevealPopupView.h"

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/popups/SwagBoxRevealVfx.h"
#include "game/swag/popups/SwagItemStage.h"
#include "game/swag/popups/SwagLegendaryDrummer.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagItemRevealPopupView);

namespace {
constexpr float PauseAfterRubies = 1;
}

void SwagItemRevealPopupView::RarityReveal::Describe(Fields& f) {
    f("anticipation", anticipation);
    f("revealState", revealState);
    f("popDuration", popDuration);
    f("drumRoll", drumRoll);
}

void SwagItemRevealPopupView::Describe(Fields& f) {
    SwagRevealView::Describe(f);
    f("_itemHolder", _itemHolder);
    f("_itemAnimator", _itemAnimator);
    f("_rarityReveals", _rarityReveals);
    f.Optional("_showFadeDuration", _showFadeDuration);
    f.Optional("_revealDelayAfterPop", _revealDelayAfterPop);
}

void SwagItemRevealPopupView::OnCreate() {
    SwagRevealView::OnCreate();
    // One badge, new or a copy, pulses here; the box's popup pulses only its "new" one.
    Pulse(*_duplicateBadge, _badgePulseScale, _badgePulseDuration);
}

void SwagItemRevealPopupView::Setup(const SwagReward& reward) {
    const RarityReveal* known = _rarityReveals.Find(reward.Item->rarity);
    // Copies the preset, so the later steps don't depend on the map's entry. The fallback has an
    // empty revealState, which makes ShowAsync leave the item's animator alone.
    _preset = known ? *known : RarityReveal{};
    _duplicateRubies = reward.DuplicateRubies;
    Present(reward, _itemHolder, {1, 1, 1, 1});
    SetItemVisible(false);
}

void SwagItemRevealPopupView::SetItemVisible(bool visible) {
    if (_itemHolder) _itemHolder->GetNode().SetActive(visible);
}

Task<> SwagItemRevealPopupView::ShowAsync(CancellationToken ct) {
    Audio::Play("BoxAppear");
    co_await FadeGroup(_mainCanvasGroup, true, _showFadeDuration, ct);
    if (_preset.drumRoll) co_await _legendaryDrummer->PlayAsync(ct);
    _revealVfx->PlayAnticipation();
    if (_preset.anticipation > 0) co_await Delay(_preset.anticipation, ct);
    // The item becomes visible before its state is played, so the pop isn't started on a hidden
    // item.
    SetItemVisible(true);
    if (_itemAnimator && !_preset.revealState.empty()) _itemAnimator->Play(_preset.revealState);
    PlayReveal(ct);
    PlayRarityBackground();
    PlayItemBurst();
    // Covers the pop and a short rest before the claim is offered: 0.4 + 0.4 = 0.8 seconds for a
    // common item, 0.9 + 0.4 = 1.3 for a legendary one.
    co_await Delay(_preset.popDuration + _revealDelayAfterPop, ct);
    co_await OfferClaimAsync(ct);
}

Task<> SwagItemRevealPopupView::ClaimAsync(CancellationToken ct) {
    // Only a duplicate carries rubies; a new item skips straight to closing. The button fades
    // first and the counter is called up before the item shrinks, so it has been requested by the
    // time the rubies are credited.
    if (_duplicateRubies > 0) {
        co_await FadeGroup(_claimButtonGroup, false, _buttonFadeDuration, ct, _buttonFadeOutDelay);
        ShowRubiesCounter(ct);
        co_await ShrinkItemAsync(ct);
        co_await ShowCreditedRubiesAsync(_duplicateRubies, 0);
        co_await Delay(PauseAfterRubies, ct);
    }
    RequestClose();
}

} // namespace Vostrelin
