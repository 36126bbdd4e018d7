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

constexpr float RevealSeconds = 0.25f;
constexpr float AfterClaimSeconds = 1.2f;
constexpr float LeftoverSeconds = 0.5f;
constexpr float RiseSeconds = 1;
constexpr float RiseFadeSeconds = 0.25f;

} // namespace

REGISTER_COMPONENT(FreeNitroPanel);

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
    _threshold = _nitro->FreeNitroThreshold();
    _end = _nitro->AccumulatedDistance();
    _start = std::max(0.0f, _end - metresFlown);
    Withdraw();
    UpdateProgressText(_start, _threshold);
    _claimFreeNitroButton->clicked.Subscribe(this, [this] { HandleClaim(false); });
}

void FreeNitroPanel::OfferEarly() {
    if (_start < _threshold) return;
    ShowClaim(true);
    SendFreeNitroClaimShown();
}

Task<> FreeNitroPanel::RevealProgressAsync(CancellationToken ct) {
    if (_start >= _threshold) return {};
    return AnimateCounterAsync(_start, std::min(_end, _threshold), _threshold, RevealSeconds, ct);
}

void FreeNitroPanel::Offer() {
    if (_claimed || !_nitro->CanClaimFreeNitro()) return;
    ShowClaim(true);
    SendFreeNitroClaimShown();
    _tutorial->TryStart(TutorialIds::NitroClaim);
}

void FreeNitroPanel::DevForceClaim() {
    _nitro->ForceCanClaimFreeNitro();
    _claimed = false;
    ShowClaim(true);
    _freeNitroProgressText->GetNode().SetActive(false);
    _freeNitroClaimShownSent = false;
    SendFreeNitroClaimShown();
    _tutorial->TryStart(TutorialIds::NitroClaim);
}

void FreeNitroPanel::Withdraw() {
    ShowClaim(false);
}

void FreeNitroPanel::ShowClaim(bool shown) {
    _freeNitroPanel->SetActive(!shown);
    _freeNitroClaimBackground->SetActive(shown);
    _claimFreeNitroButton->GetNode().SetActive(shown);
    _claimDoubleNitroButton->SetVisible(shown);
    if (!shown) return;
    _claimDoubleNitroButton->Setup(RVPlacement::NitroBoost, [this](bool rewarded) {
        if (rewarded) HandleClaim(true);
    });
}

void FreeNitroPanel::SendFreeNitroClaimShown() {
    if (std::exchange(_freeNitroClaimShownSent, true)) return;
    _freeNitroClaimIsTutorial = _tutorial->IsPending(TutorialIds::NitroClaim);
    const bool x2Available = !_claimDoubleNitroButton->IsInDisabledState();
    _analytics->TrySendEvent(Reports::NitroFreeClaimShown,
                             FreeNitroClaimAnalytics::Shown(_nitro->Charges(), _nitro->FreeNitroClaims() + 1,
                                                            x2Available, _freeNitroClaimIsTutorial));
}

void FreeNitroPanel::HandleClaim(bool doubled) {
    if (!_nitro->CanClaimFreeNitro()) return;
    _claimed = true;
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

    const float threshold = _nitro->FreeNitroThreshold();
    UpdateProgressText(0, threshold);
    ShowClaim(false);
    co_await Delay(RevealSeconds, ct);
    co_await AnimateCounterAsync(0, _nitro->AccumulatedDistance(), threshold, LeftoverSeconds, ct);
}

void FreeNitroPanel::AnimatePlusOne(int granted) {
    Audio::Play("Reward");
    _plusOneText->SetText(fmt::format("+{}", granted));
    Tweens::Sequence()
        .Append(Tweens::LocalMoveY(_plusOneCanvasGroup->GetNode(), _plusOneTargetY, RiseSeconds).SetEase(Ease::Linear))
        .Insert(0, Tweens::Fade(*_plusOneCanvasGroup, 1, RiseFadeSeconds).SetEase(Ease::Linear))
        .Insert(RiseSeconds - RiseFadeSeconds,
                Tweens::Fade(*_plusOneCanvasGroup, 0, RiseFadeSeconds).SetEase(Ease::Linear));
}

void FreeNitroPanel::UpdateProgressText(double current, float threshold) {
    const double left = RoundHalfEven(std::max(0.0, threshold - current));
    _freeNitroProgressText->SetText(FormatWhole(left));
    // A withdrawn offer leaves the charge for a later flight: that is no countdown at "0 ft".
    if (!_freeNitroEarned) return;
    _freeNitroEarned->SetActive(left == 0);
    for (const Ref<Node>& part : _freeNitroCountdown)
        part->SetActive(left > 0);
}

Task<> FreeNitroPanel::AnimateCounterAsync(float from, float to, float threshold, float seconds, CancellationToken ct) {
    return CountAsync(
        from, to, seconds, [this, threshold](double metres) { UpdateProgressText(metres, threshold); }, ct);
}

} // namespace Vostrelin
