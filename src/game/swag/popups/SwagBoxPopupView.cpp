/*
 * Runs a swag box from closed to claimed. Setup takes the box type and the rewards, ShowAsync
 * brings in the closed box, a tap on the open button starts the opening sequence, and each claim
 * leads to the next reward or, after the last, to closing. The steps share the current reward
 * index and two flags, for a box that was opened and for an item that was converted, which decide
 * how HideAsync ends. Setup must come before ShowAsync, since it chooses the animator, light and
 * item holder that the later steps use.
 */
#include "game/swag/popups/SwagBoxPopupView.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/popups/SwagBoxGlowVolume.h"
#include "game/swag/popups/SwagBoxRevealVfx.h"
#include "game/swag/popups/SwagItemStage.h"
#include "game/swag/popups/SwagLegendaryDrummer.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagBoxPopupView);

namespace {
constexpr float ShowDuration = 0.5f, PauseAfterRubies = 0.25f;
constexpr const char *OpenTrigger = "Open", *HideTrigger = "Hide", *ConvertTrigger = "Convert";
constexpr const char* OpenedState = "SwagBoxOpened";
} // namespace

void SwagBoxPopupView::BoxTypeVisuals::Describe(Fields& f) {
    f("boxAnimator", boxAnimator);
    f("itemHolder", itemHolder);
    f("label", label);
    f.Optional("dividerColor", dividerColor);
    f.Optional("boxLight", boxLight);
    f("revealLightIntensity", revealLightIntensity);
    f.Optional("chestGlowAnchor", chestGlowAnchor);
    f("chestGlowColor", chestGlowColor);
    f.Optional("interiorGlow", interiorGlow);
    f("openBurstDelay", openBurstDelay);
    f("openSound", openSound);
}

void SwagBoxPopupView::Describe(Fields& f) {
    SwagRevealView::Describe(f);
    f("_boxTypeVisuals", _boxTypeVisuals);
    f("_labelGroup", _labelGroup);
    f.Optional("_tapDividers", _tapDividers);
    f("_labelText", _labelText);
    f("_openButton", _openButton);
    f("_openButtonText", _openButtonText);
    f("_openButtonGroup", _openButtonGroup);
    f.Optional("_boxAnimator", _boxAnimator);
    f.Optional("_boxLight", _boxLight);
    f.Optional("_itemHolder", _itemHolder);
    f("_appearSound", _appearSound);
    f("_duplicateSound", _duplicateSound);
    f("_claimText", _claimText);
    f("_nextText", _nextText);
    f.Optional("_openMaxDuration", _openMaxDuration);
    f.Optional("_hideMaxDuration", _hideMaxDuration);
    f.Optional("_convertMaxDuration", _convertMaxDuration);
    f.Optional("_labelFadeDuration", _labelFadeDuration);
    f.Optional("_revealDelayAfterBurst", _revealDelayAfterBurst);
}

void SwagBoxPopupView::OnCreate() {
    SwagRevealView::OnCreate();
    _openButton->clicked.Subscribe(this, &SwagBoxPopupView::HandleOpenClicked);
    Pulse(_openButtonText->GetNode(), _buttonPulseScale, _buttonPulseDuration);

    // Each box's lamp lights it only while the popup is up.
    DarkenLight(_boxLight);
    for (const auto& [type, visuals] : _boxTypeVisuals)
        DarkenLight(visuals.boxLight);
    // DarkenLight has just stored this entry, so the lookup gives the authored intensity and does
    // not create a zero.
    if (_boxLight) _lightIntensity = _authoredLightIntensity[_boxLight.Get()];

    const auto finished = [this](const ClipEvent& event) {
        if (event.name == "OnBoxOpenAnimationFinished") OnBoxOpenAnimationFinished();
        if (event.name == "OnBoxHideAnimationFinished") OnBoxHideAnimationFinished();
        if (event.name == "OnBoxConvertAnimationFinished") OnBoxConvertAnimationFinished();
    };
    if (_boxAnimator) _boxAnimator->ClipEventRaised.Subscribe(this, finished);
    for (const auto& [type, visuals] : _boxTypeVisuals)
        if (visuals.boxAnimator) {
            visuals.boxAnimator->ClipEventRaised.Subscribe(this, finished);
            // The boxes wait inactive until ApplyBoxType turns on the chosen one.
            visuals.boxAnimator->GetNode().SetActive(false);
        }
}

// Remembers the authored intensity before putting the light out. A light that is both the default
// and a box type's own comes here twice, and the second time it is already at 0; try_emplace keeps
// the first value.
void SwagBoxPopupView::DarkenLight(const Ref<Light>& light) {
    if (!light) return;
    _authoredLightIntensity.try_emplace(light.Get(), light->intensity);
    light->intensity = 0;
}

void SwagBoxPopupView::Setup(SwagBoxType boxType, std::vector<SwagReward> rewards) {
    _rewards = std::move(rewards);
    _rewardIndex = 0;
    // The type goes first, because ApplyReward presents the item with the holder and glow chosen
    // here. The reset comes last and hides that item until the box is opened.
    ApplyBoxType(boxType);
    ApplyReward(0);
    ResetToClosedState();
}

void SwagBoxPopupView::ApplyBoxType(SwagBoxType boxType) {
    const BoxTypeVisuals* chosen = _boxTypeVisuals.Find(boxType);
    // A type without an entry changes nothing, so the visuals set before stay.
    if (!chosen) return;
    if (_labelText) _labelText->SetText(chosen->label);
    _revealLightIntensity = chosen->revealLightIntensity;
    _openBurstDelay = chosen->openBurstDelay;
    _chestGlowAnchor = chosen->chestGlowAnchor;
    _chestGlowColor = chosen->chestGlowColor;
    _interiorGlow = chosen->interiorGlow;
    _openSound = chosen->openSound;
    for (const Ref<Graphic>& divider : _tapDividers)
        if (divider) divider->SetColor(chosen->dividerColor);
    for (const auto& [type, visuals] : _boxTypeVisuals) {
        // Entries are compared by address, which leaves on only the chosen entry's box and light.
        if (visuals.boxAnimator) visuals.boxAnimator->GetNode().SetActive(&visuals == chosen);
        if (visuals.boxLight) visuals.boxLight->GetNode().SetActive(&visuals == chosen);
    }
    // A part that the entry does not have leaves the current one in use.
    if (chosen->boxAnimator) _boxAnimator = chosen->boxAnimator;
    if (chosen->itemHolder) _itemHolder = chosen->itemHolder;
    if (chosen->boxLight) _boxLight = chosen->boxLight;
    if (_boxLight)
        if (const auto authored = _authoredLightIntensity.find(_boxLight.Get());
            authored != _authoredLightIntensity.end())
            _lightIntensity = authored->second;
}

void SwagBoxPopupView::ApplyReward(size_t index) {
    // Covers an empty list of rewards too: the holder is cleared and nothing is presented.
    if (index >= _rewards.size()) {
        if (_itemHolder) _itemHolder->Clear();
        return;
    }
    Present(_rewards[index], _itemHolder, _chestGlowColor, _chestGlowAnchor, _interiorGlow);
    // A lone reward keeps the caption that the claim button was made with.
    if (_rewards.size() >= 2 && _claimButtonText)
        _claimButtonText->SetText(index + 1 < _rewards.size() ? _nextText : _claimText);
}

void SwagBoxPopupView::ResetToClosedState() {
    // Cancelled first, so that a sequence still waiting does not carry on over the state reset
    // below.
    CancelOpenSequence();
    _revealVfx->ResetEffects();
    _boxOpened = _converted = false;
    SetItemVisible(false);
    for (const Ref<CanvasGroup>& group :
         {_currencyDisplayRubiesCanvasGroup, _openButtonGroup, _claimButtonGroup, _rewardGroup, _badgeGroup})
        SetGroupHidden(group);
    // Unlike the groups above, the label belongs to the closed box, so it is shown at once; the
    // opening sequence fades it out.
    if (_labelGroup) {
        Tweens::Kill(*_labelGroup);
        _labelGroup->SetAlpha(1);
    }
}

void SwagBoxPopupView::SetGroupHidden(const Ref<CanvasGroup>& group) {
    if (!group) return;
    // A fade still running would overwrite the alpha set next. Input is turned off as well, since
    // alpha changes only the look.
    Tweens::Kill(*group);
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
}

void SwagBoxPopupView::SetItemVisible(bool visible) {
    if (_itemHolder) _itemHolder->GetNode().SetActive(visible);
}

// Starts from the present intensity, so a new fade can take over from one halfway. The old one is
// killed because both would write to the same light. Without a light the tween returned is empty.
Tween SwagBoxPopupView::FadeLight(float intensity, float duration) {
    if (!_boxLight) return {};
    Light& light = *_boxLight;
    Tweens::Kill(light);
    return Tweens::Value(light.intensity, intensity, duration, [&light](float value) { light.intensity = value; })
        .SetTarget(light)
        .SetLink(*this);
}

Task<> SwagBoxPopupView::ShowAsync(CancellationToken ct) {
    ResetToClosedState();
    Audio::Play(_appearSound);
    // This fade and the light's run alongside the delay of the same 0.5 seconds, so the open
    // button comes in only when both are due to be done.
    FadeGroup(_mainCanvasGroup, true, ShowDuration, ct).Forget();
    FadeLight(_lightIntensity, ShowDuration);
    co_await Delay(ShowDuration, ct);
    co_await FadeGroup(_openButtonGroup, true, _buttonFadeDuration, ct);
}

void SwagBoxPopupView::HandleOpenClicked() {
    // The first tap sets the flag, and further taps are ignored until ResetToClosedState clears
    // it.
    if (std::exchange(_boxOpened, true)) return;
    OpenSequenceAsync(_openSequenceCancellation.Restart(DestroyToken())).Forget();
}

// Awaited steps follow one another, while forgotten ones run alongside. The box's clip is one of
// the latter: both bursts are timed by delays from its start and not by its end. With a burst
// delay of 0.6 and a reveal delay of 0.2, the item's burst comes 0.8 seconds after the clip
// begins.
Task<> SwagBoxPopupView::OpenSequenceAsync(CancellationToken ct) {
    SetItemVisible(true);
    co_await FadeGroup(_openButtonGroup, false, _buttonFadeDuration, ct, _buttonFadeOutDelay);
    co_await PlayLegendaryDrumRoll(_rewardIndex, ct);
    _revealVfx->PlayAnticipation();
    PlayBoxAnimation(OpenTrigger, _openMaxDuration, ct).Forget();
    Audio::Play(_openSound);
    FadeGroup(_labelGroup, false, _labelFadeDuration, ct).Forget();
    co_await Delay(_openBurstDelay, ct);
    PlayOpenBurst(ct);
    co_await Delay(_revealDelayAfterBurst, ct);
    PlayItemBurst();
    co_await OfferClaimAsync(ct);
}

// Shared by the first opening and each later reward.
void SwagBoxPopupView::PlayOpenBurst(CancellationToken ct) {
    PlayReveal(ct);
    // Not before: the motes would tell the rarity of a box still closed.
    PlayRarityBackground();
    FadeLight(_revealLightIntensity, _fadeOutDuration);
}

Task<> SwagBoxPopupView::ClaimAsync(CancellationToken ct) {
    const bool last = IsLastReward();
    // Both amounts are 0 when there is no current reward, which skips the payout.
    const int duplicate = _rewardIndex < _rewards.size() ? _rewards[_rewardIndex].DuplicateRubies : 0;
    const int ownedParts = _rewardIndex < _rewards.size() ? _rewards[_rewardIndex].OwnedPartsRubies : 0;
    // Only a duplicate is converted. With 0 for the duplicate and 30 for owned parts, 30 rubies
    // are counted up and the item stays; with 50 and 30, the count is 80 and the convert clip
    // plays.
    if (duplicate + ownedParts >= 1) co_await ConvertDuplicateAsync(duplicate + ownedParts, last, duplicate > 0, ct);
    if (last)
        RequestClose();
    else
        co_await NextRewardAsync(ct);
}

Task<> SwagBoxPopupView::ConvertDuplicateAsync(int rubies, bool last, bool convert, CancellationToken ct) {
    // Set before the first wait, so that a hide during the conversion already leaves out the hide
    // clip.
    _converted = convert;
    co_await FadeGroup(_claimButtonGroup, false, _buttonFadeDuration, ct, _buttonFadeOutDelay);
    if (convert) {
        Audio::Play(_duplicateSound);
        co_await PlayBoxAnimation(ConvertTrigger, _convertMaxDuration, ct);
        SetItemVisible(false);
    }
    // The roll paid for every copy in the box: the count runs up to what the balance was with the later ones unpaid.
    int after = 0;
    // With later rewards worth 20 and 30, this comes to 50.
    for (size_t later = _rewardIndex + 1; later < _rewards.size(); ++later)
        after += _rewards[later].DuplicateRubies + _rewards[later].OwnedPartsRubies;
    ShowRubiesCounter(ct);
    co_await ShowCreditedRubiesAsync(rubies, after);
    co_await Delay(PauseAfterRubies, ct);
    FadeGroup(_currencyDisplayRubiesCanvasGroup, false, _fadeOutDuration, ct).Forget();
    // After the last reward the flag stays set for HideAsync. Without a conversion the box and
    // item are still in place, and there is nothing to bring back.
    if (last || !_converted) co_return;
    // The next reward grows out of the open box.
    if (const Ref<Node> item = _itemHolder ? _itemHolder->Instance() : Ref<Node>()) item->SetLocalScale(VectorZero);
    // Goes straight to the opened state, so the box returns without playing its opening again.
    if (_boxAnimator) _boxAnimator->Play(OpenedState);
    SetItemVisible(true);
    _converted = false;
}

Task<> SwagBoxPopupView::NextRewardAsync(CancellationToken ct) {
    co_await FadeGroup(_claimButtonGroup, false, _buttonFadeDuration, ct, _buttonFadeOutDelay);
    FadeGroup(_rewardGroup, false, _fadeOutDuration, ct).Forget();
    FadeGroup(_badgeGroup, false, _fadeOutDuration, ct).Forget();
    // After a conversion the item is already at scale zero, and this shrink shows nothing.
    if (const Ref<Node> item = _itemHolder ? _itemHolder->Instance() : Ref<Node>())
        co_await Tweens::Scale(*item, 0.0f, _itemSwapDuration)
            .SetEase(Ease::InBack)
            .SetLink(*item)
            .Await(ct, TweenCancel::KillAndThrow);
    // Moved on only once the old item is gone, and before the drum roll, which depends on the new
    // reward's rarity.
    ++_rewardIndex;
    co_await PlayLegendaryDrumRoll(_rewardIndex, ct);
    ApplyReward(_rewardIndex);
    if (const Ref<Node> item = _itemHolder ? _itemHolder->Instance() : Ref<Node>()) {
        // ApplyReward may have brought in an item with a scale of its own. It is read before being
        // set to zero, so that the item grows back to that size and not to 1.
        const Vector3 scale = item->LocalScale();
        item->SetLocalScale(VectorZero);
        Tweens::Scale(*item, scale, _itemSwapDuration).SetEase(Ease::OutBack).SetLink(*item);
    }
    PlayOpenBurst(ct);
    PlayItemBurst();
    co_await Delay(_itemSwapDuration, ct);
    co_await OfferClaimAsync(ct);
}

// An index past the end gives false, so PlayLegendaryDrumRoll can pass its index on unchecked.
bool SwagBoxPopupView::HasDrumRoll(size_t index) const {
    if (!_legendaryDrummer || index >= _rewards.size()) return false;
    const SwagRarity rarity = _rewards[index].Item->rarity;
    return rarity == SwagRarity::Legendary || rarity == SwagRarity::Modifier;
}

Task<> SwagBoxPopupView::PlayLegendaryDrumRoll(size_t index, CancellationToken ct) {
    if (!HasDrumRoll(index)) co_return;
    _revealVfx->FadeOut(_fadeOutDuration);

    // The drummer plays in front of an empty stage; the box comes back as he leaves.
    std::vector<Ref<Renderer>> hidden;
    if (_boxAnimator)
        for (Renderer* renderer : _boxAnimator->GetNode().GetAllInChildren<Renderer>())
            if (renderer->IsEnabled()) {
                // Only renderers that were enabled are noted, so one that was off before the roll
                // is not switched on after it.
                renderer->SetEnabled(false);
                hidden.emplace_back(renderer);
            }
    const bool lit = _boxLight && _boxLight->IsEnabled();
    if (lit) _boxLight->SetEnabled(false);
    // Holds its own copies of the references and checks each, as an object may be gone by the time
    // it runs. Running it twice gives the same result.
    const auto showBox = [hidden, lit, light = _boxLight] {
        for (const Ref<Renderer>& renderer : hidden)
            if (renderer) renderer->SetEnabled(true);
        if (lit && light) light->SetEnabled(true);
    };
    // The drummer also gets the callback, but this guard restores the box when the wait ends early
    // through cancellation or an exception.
    const ScopeExit finally(showBox);
    co_await _legendaryDrummer->PlayAsync(ct, showBox);
}

Task<> SwagBoxPopupView::PlayBoxAnimation(const char* trigger, float maxDuration, CancellationToken ct) {
    if (!_boxAnimator) co_return;
    // Replaced before the trigger is set, so the wait below is on a new signal and not on one that
    // an earlier clip completed. The timeout ends the wait if no signal comes.
    _boxAnimationFinished = {};
    _boxAnimator->SetTrigger(trigger);
    co_await WithTimeout(_boxAnimationFinished.GetTask(), maxDuration, ct);
}

// A plain function and not a coroutine: the opening sequence is cancelled and the light starts to
// fade in the call itself. The task returned finishes when the last of the joined fades does.
Task<> SwagBoxPopupView::HideAsync(CancellationToken ct) {
    CancelOpenSequence();
    FadeLight(0, _fadeOutDuration);
    std::vector<Task<>> fades;
    for (const Ref<CanvasGroup>& group :
         {_openButtonGroup, _claimButtonGroup, _rewardGroup, _badgeGroup, _currencyDisplayRubiesCanvasGroup})
        fades.push_back(FadeGroup(group, false, _fadeOutDuration, ct));
    // A fading group cannot fade a model, so the box shrinks away by its own clip; a copy's has gone already.
    if (_boxOpened && !_converted) fades.push_back(PlayBoxAnimation(HideTrigger, _hideMaxDuration, ct));
    fades.push_back(FadeAwayAsync(ct));
    return WhenAll(std::move(fades));
}

} // namespace Vostrelin
