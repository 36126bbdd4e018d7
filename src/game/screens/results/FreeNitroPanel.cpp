/*
 * Shows how much distance is left to a free nitro charge and lets a due charge be claimed, plain
 * or doubled. Enter takes the distances before and after the flight from the nitro service, and
 * the steps after it work from those values: a charge due before the flight can be offered at
 * once, otherwise the counter runs first and Offer follows. Both claim buttons end in Claim, which
 * takes the charges, reports them and starts an animation that leads back to the distance view.
 * The flags for a claim made and a claim reported belong to one showing, so Enter has to come
 * first.
 */
#include "game/screens/results/FreeNitroPanel.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/audio/Audio.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/analytics/AnalyticsService.h"
#include "game/economy/rewards/RvButton.h"
#include "game/flight/nitro/FreeNitroClaimAnalytics.h"
#include "game/flight/nitro/NitroService.h"
#include "game/screens/results/CountUp.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialService.h"

namespace Vostrelin {
namespace {

namespace Reports = AnalyticsConstants::Events::Gameplay;

// Also the pause between the reset text and the count of the leftover distance after a claim.
constexpr float RevealSeconds = 0.25f;
constexpr float AfterClaimSeconds = 1.2f;
constexpr float LeftoverSeconds = 0.5f;
constexpr float RiseSeconds = 1;
constexpr float RiseFadeSeconds = 0.25f;

} // namespace

REGISTER_COMPONENT(FreeNitroPanel);

// The countdown parts and the earned node may be absent; without the earned node,
// UpdateProgressText changes only the number.
void FreeNitroPanel::Describe(Fields& f) {
    f("_freeNitroPanel", _freeNitroPanel);
    f("_freeNitroClaimBackground", _freeNitroClaimBackground);
    f("_freeNitroProgressText", _freeNitroProgressText);
    f.Optional("_freeNitroCountdown", _freeNitroCountdown);
    f.Optional("_freeNitroEarned", _freeNitroEarned);
    f("_claimFreeNitroButton", _claimFreeNitroButton);
    f("_claimDoubleNitroButton", _claimDoubleNitroButton);
    f("_plusOneCanvasGroup", _plusOneCanvasGroup);
    f("_plusOneText", _plusOneText);
    f("_plusOneTargetY", _plusOneTargetY);
}

void FreeNitroPanel::Enter(float metresFlown) {
    _freeNitroClaimIsTutorial = false;
    _freeNitroClaimShownSent = false;
    _claimed = false;
    _threshold = _nitro->FreeNitroThreshold();
    _end = _nitro->AccumulatedDistance();
    // The accumulated distance is taken to include this flight already, so the start is found by
    // going back: 500 accumulated after 200 flown starts at 300. With 150 accumulated and 200
    // flown the start is held at 0.
    _start = std::max(0.0f, _end - metresFlown);
    _freeNitroPanel->SetActive(true);
    _freeNitroClaimBackground->SetActive(false);
    _claimFreeNitroButton->GetNode().SetActive(false);
    _claimDoubleNitroButton->SetVisible(false);
    UpdateProgressText(_start, _threshold);
}

void FreeNitroPanel::OfferEarly() {
    // Compares the distance before the flight, so a charge reached only during this flight waits
    // for Offer.
    if (_start < _threshold) return;
    const bool canClaim = _nitro->CanClaimFreeNitro();
    if (canClaim) SendFreeNitroClaimShown();
    SetUpClaim(canClaim);
}

Task<> FreeNitroPanel::RevealProgressAsync(CancellationToken ct) {
    if (_start >= _threshold) {
        UpdateProgressText(_end, _threshold);
        return {};
    }
    // Stops at the threshold even when the flight went past it: from 700 to 1300 with a threshold
    // of 1000, the count runs from 700 to 1000 and the text from 300 down to 0.
    return AnimateCounterAsync(_start, std::min(_end, _threshold), _threshold, RevealSeconds, ct);
}

void FreeNitroPanel::Offer() {
    // An early offer may have been claimed by now; setting the claim up again would cut into its
    // animation.
    if (_claimed) return;
    const bool canClaim = _nitro->CanClaimFreeNitro();
    SetUpClaim(canClaim);
    if (!canClaim) return;
    SendFreeNitroClaimShown();
    _tutorial->TryStart(TutorialIds::NitroClaim);
}

void FreeNitroPanel::DevForceClaim() {
    // Has to precede SetUpClaim, which asks the service again before it shows the double button.
    _nitro->ForceCanClaimFreeNitro();
    _claimed = false;
    SetUpClaim(true);
    _freeNitroClaimShownSent = false;
    SendFreeNitroClaimShown();
    _tutorial->TryStart(TutorialIds::NitroClaim);
}

void FreeNitroPanel::Withdraw() {
    _claimFreeNitroButton->clicked.Unsubscribe(this);
    _claimFreeNitroButton->GetNode().SetActive(false);
    _freeNitroPanel->SetActive(true);
    _freeNitroClaimBackground->SetActive(false);
    _claimDoubleNitroButton->SetVisible(false);
}

void FreeNitroPanel::SetUpClaim(bool canClaim) {
    _freeNitroClaimBackground->SetActive(canClaim);
    _freeNitroPanel->SetActive(!canClaim);
    _claimFreeNitroButton->GetNode().SetActive(canClaim);
    // Claim switches the button off, so a new offer has to switch it on again.
    _claimFreeNitroButton->SetInteractable(true);
    _claimFreeNitroButton->clicked.Subscribe(this, &FreeNitroPanel::HandleClaim);
    const bool claimable = _nitro->CanClaimFreeNitro();
    _claimDoubleNitroButton->SetVisible(claimable);
    _freeNitroProgressText->GetNode().SetActive(!claimable);
    // A video that ends without a reward changes nothing here, and both ways to claim stay open.
    _claimDoubleNitroButton->Setup(RVPlacement::NitroBoost, [this](bool rewarded) {
        if (!rewarded) return;
        _claimDoubleNitroButton->SetVisible(false);
        HandleClaimDouble();
    });
}

void FreeNitroPanel::SendFreeNitroClaimShown() {
    // Only the first call of a showing sends the event, so OfferEarly and Offer can both ask for
    // it.
    if (std::exchange(_freeNitroClaimShownSent, true)) return;
    // Read before the callers start the lesson, and kept so that the claimed event carries the
    // same answer as the shown one.
    _freeNitroClaimIsTutorial = _tutorial->IsPending(TutorialIds::NitroClaim);
    const bool x2Available = !_claimDoubleNitroButton->IsInDisabledState();
    _analytics->TrySendEvent(Reports::NitroFreeClaimShown,
                             FreeNitroClaimAnalytics::Shown(_nitro->Charges(), _nitro->FreeNitroClaims() + 1,
                                                            x2Available, _freeNitroClaimIsTutorial));
}

void FreeNitroPanel::HandleClaim() {
    Claim(false);
}

void FreeNitroPanel::HandleClaimDouble() {
    Claim(true);
}

void FreeNitroPanel::Claim(bool doubled) {
    // Stops a second claim, from either button, once the service has nothing left to give.
    if (!_nitro->CanClaimFreeNitro()) return;
    _claimed = true;
    _claimFreeNitroButton->SetInteractable(false);
    // Numbered before the claim is made, with the same sum as in the shown event: after 2 earlier
    // claims both say 3.
    const int claimNumber = _nitro->FreeNitroClaims() + 1;
    const int granted = doubled ? _nitro->ClaimAllFreeNitroDouble() : _nitro->ClaimAllFreeNitro();
    _analytics->TrySendEvent(
        Reports::NitroFreeClaimed,
        FreeNitroClaimAnalytics::Claimed(doubled, granted, _nitro->Charges(), claimNumber, _freeNitroClaimIsTutorial));
    ShowClaimAnimationAsync(granted).Forget();
}

Task<> FreeNitroPanel::ShowClaimAnimationAsync(int granted) {
    const CancellationToken ct = DestroyToken();
    _claimFreeNitroButton->GetNode().SetActive(false);
    _claimDoubleNitroButton->SetVisible(false);
    AnimatePlusOne(granted);
    co_await Delay(AfterClaimSeconds, ct);

    // Read from the service after the claim, as the values taken by Enter describe the time before
    // it. With 300 left over and a threshold of 1000, the text is reset to 1000 and then counts
    // down to 700.
    const float leftover = _nitro->AccumulatedDistance();
    const float threshold = _nitro->FreeNitroThreshold();
    UpdateProgressText(0, threshold);
    _freeNitroProgressText->GetNode().SetActive(true);
    _freeNitroPanel->SetActive(true);
    _freeNitroClaimBackground->SetActive(false);
    if (leftover <= 0) co_return;
    co_await Delay(RevealSeconds, ct);
    co_await AnimateCounterAsync(0, leftover, threshold, LeftoverSeconds, ct);
}

void FreeNitroPanel::AnimatePlusOne(int granted) {
    Audio::Play("Reward");
    _plusOneCanvasGroup->SetAlpha(0);
    _plusOneText->SetText(fmt::format("+{}", granted));
    // The rise takes 1 s; the fade in covers its first 0.25 s, and the fade out starts at 1 - 0.25
    // = 0.75 s, so both end together.
    Tweens::Sequence()
        .Append(Tweens::LocalMoveY(_plusOneCanvasGroup->GetNode(), _plusOneTargetY, RiseSeconds).SetEase(Ease::Linear))
        .Insert(0, Tweens::Fade(*_plusOneCanvasGroup, 1, RiseFadeSeconds).SetEase(Ease::Linear))
        .Insert(RiseSeconds - RiseFadeSeconds,
                Tweens::Fade(*_plusOneCanvasGroup, 0, RiseFadeSeconds).SetEase(Ease::Linear));
}

void FreeNitroPanel::UpdateProgressText(double current, float threshold) {
    // Rounded before it is compared, so the number and the switch between countdown and earned
    // agree: 0.4 left becomes 0 and counts as earned. Distance beyond the threshold also gives 0,
    // not a negative number.
    const double left = RoundHalfEven(std::max(0.0, threshold - current));
    _freeNitroProgressText->SetText(FormatWhole(left));
    // A withdrawn offer leaves the charge for a later flight: that is no countdown at "0 ft".
    if (!_freeNitroEarned) return;
    _freeNitroEarned->SetActive(left == 0);
    for (const Ref<Node>& part : _freeNitroCountdown)
        part->SetActive(left > 0);
}

Task<> FreeNitroPanel::AnimateCounterAsync(float from, float to, float threshold, float seconds, CancellationToken ct) {
    // Counts the metres gained upwards, while the callback turns each value into metres left, so
    // the number on screen falls.
    return CountAsync(
        from, to, seconds, [this, threshold](double metres) { UpdateProgressText(metres, threshold); }, ct);
}

} // namespace Vostrelin
