/*
 * Offers a rewarded video on the results screen that multiplies the flight's coins. Prepare
 * settles whether there is an offer, whether it uses the moving bar and whether the round is a
 * bonus one; the later steps depend on these flags, so it has to run first. A tap on the button
 * freezes the bar if there is one, shows the video and, if it was rewarded, records the multiplied
 * sum as owed. Rewarded is raised only when such a sum exists, and the listener then calls Claim
 * to learn what to pay.
 */
#include "game/screens/results/MultipliedRewardOffer.h"

#include "engine/animation/Tweens.h"
#include "engine/ui/Text.h"
#include "game/ads/rv/MultiplierBarWidget.h"
#include "game/ads/rv/RvMinigameBonus.h"
#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/ads/IAdService.h"
#include "game/common/ads/SkipitWrite.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/common/text/TextLayoutUtility.h"
#include "game/economy/rewards/RvButton.h"
#include "game/economy/rewards/rv/RvConfigHolder.h"
#include "game/levels/LevelController.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/screens/results/CountUp.h"

namespace Vostrelin {
namespace {

namespace Reports = AnalyticsConstants::Events::Gameplay;
namespace Property = AnalyticsConstants::Properties::Gameplay;

constexpr float PopSeconds = 0.25f;
// Shorter than the button's pop of 0.25 s, so the badge starts to grow while the button is still
// settling.
constexpr float BadgeDelaySeconds = 0.15f;

// Turns coins into a whole number for analytics, dropping the fraction: 1234.9 gives 1234. Larger
// sums are held at 9e18, just below the int64_t limit of about 9.22e18, because converting a
// double outside that range is undefined.
int64_t WholeCoins(double coins) {
    constexpr double Most = 9e18;
    return static_cast<int64_t>(std::min(coins, Most));
}

} // namespace

REGISTER_COMPONENT(MultipliedRewardOffer);

void MultipliedRewardOffer::Describe(Fields& f) {
    f("_doubleRewardButton", _doubleRewardButton);
    f("_multiplierBar", _multiplierBar);
    f("_multipliedRewardTexts", _multipliedRewardTexts);
    f("_plainModeContent", _plainModeContent);
    f("_doubleRewardBoostBadge", _doubleRewardBoostBadge);
    f("_doubleRewardBoostText", _doubleRewardBoostText);
    f("_multiplierCaptureDelay", _multiplierCaptureDelay);
}

void MultipliedRewardOffer::Prepare() {
    const LevelFinishRvConfig& config = _rvConfig->LevelFinish();
    // Both limits have to be met: with a first level of 3 and 5 attempts, level index 3 after 4
    // flights still brings no offer.
    _available = _levels->ProgressLevelIndex() >= config.MultiplierFromLevel &&
                 _levels->TotalFlights() >= config.MultiplierAfterAttempts;
    // A video that loads only after this finds no bar to stop, and pays the fixed factor.
    _multiplierBarEnabled = _available && config.MultiplierBarEnabled && !_doubleRewardButton->IsInDisabledState();
    // Everything starts hidden, whatever the last showing left behind; ShowButtonAsync brings back
    // what this one needs.
    _doubleRewardButton->SetVisible(false);
    _doubleRewardBoostBadge->SetActive(false);
    for (const Ref<Node>& node : _plainModeContent)
        node->SetActive(false);

    _multiplierBar->GetNode().SetActive(_multiplierBarEnabled);
    if (!_multiplierBarEnabled) return;
    // Taking the bonus zones also updates the miss count and may send an event, so it happens only
    // past the check above, when a bar is really shown.
    _multiplierBar->Build(config.MultiplierZones, config.MultiplierPointerSpeed, TakeMinigameBonusZones());
    _bonusRound = _multiplierBar->IsBonusRound();
    _multiplierBar->Begin();
}

/// Every bar that is shown counts as passed over until its video has been watched.
std::vector<MultiplierZone> MultipliedRewardOffer::TakeMinigameBonusZones() {
    const LevelFinishRvConfig& config = _rvConfig->LevelFinish();
    const int misses = _save->GameData().rvMinigameMissesInRow;
    // The last dice multiplier counts only while dice are enabled.
    const int dice = _levels->DiceEnabled() ? _levels->LastDiceMultiplier() : RvMinigameBonus::NoDice;
    std::vector<MultiplierZone> zones;
    // The exchange clears the request as it reads it, so one request forces one bar.
    if (std::exchange(GetSystem<MultiplierBarDevTuning>().forceBonusNext, false)) {
        // A round forced where the remote values give no bonus doubles the bar, so that it shows.
        const bool configured = RvMinigameBonus::IsEnabled(config);
        zones = RvMinigameBonus::BuildBonusZones(config, configured ? 0 : RvMinigameBonus::DevFallbackFactor);
    } else if (RvMinigameBonus::IsBonusRound(config, misses, dice)) {
        zones = RvMinigameBonus::BuildBonusZones(config);
    }
    // The zones are empty in a round without a bonus, which decides both the new count and the
    // event. The event carries the misses from before this update.
    SetMissesInRow(RvMinigameBonus::MissesAfterShown(misses, !zones.empty()));
    if (!zones.empty()) _analytics->TrySendEvent(Reports::RvMinigameBonusShown, {{Property::Misses, misses}});
    return zones;
}

void MultipliedRewardOffer::SetMissesInRow(int misses) {
    // Saves only if the number changes; setting 0 over 0 writes nothing.
    if (std::exchange(_save->GameData().rvMinigameMissesInRow, misses) != misses) _save->SaveGame();
}

Task<> MultipliedRewardOffer::PlayBonusRevealAsync(CancellationToken ct) {
    // Without a bonus the task is already complete, so the caller can await it in either case.
    return _bonusRound ? _multiplierBar->PlayBonusRevealAsync(ct) : Task<>{};
}

Task<> MultipliedRewardOffer::ShowButtonAsync(CancellationToken ct) {
    // The button is asked again, since its state may have changed after Prepare.
    if (!_available || _doubleRewardButton->IsInDisabledState()) return {};
    _doubleRewardButton->SetVisible(true);
    // With a bar the factor is not known until the pointer is stopped, so only the fixed factor
    // gets a label and amounts beforehand.
    if (!_multiplierBarEnabled) UpdateDoubleRewardLabel();
    _doubleRewardButton->SetClickOverride([this] { return CaptureAndShowVideoAsync(); });
    _doubleRewardButton->Setup(RVPlacement::DoubleReward, [this](bool rewarded) {
        // A reward without a recorded sum raises nothing, so the listener isn't sent to Claim with
        // nothing owed.
        if (rewarded && _owed) Rewarded.Raise();
    });
    if (_bonusRound) ShowBoostBadge(BadgeDelaySeconds);
    return Tweens::Scale(_doubleRewardButton->GetNode(), 1, PopSeconds).From(0.0f).SetEase(Ease::OutBack).Await(ct);
}

void MultipliedRewardOffer::UpdateDoubleRewardLabel() {
    // Owe reads the same value when there is no bar, so the label promises the factor that is
    // used: a reward of 1200 at 2.5 is shown as 3000.
    const float multiplier = _rvConfig->LevelFinish().EffectiveRvMultiplierValue();
    _doubleRewardButton->SetLabel("get <color=#FBB707>X" + PriceFormatterUtility::FormatMultiplier(multiplier) +
                                  "</color>");
    for (const Ref<Node>& node : _plainModeContent)
        node->SetActive(true);
    for (const Ref<Text>& label : _multipliedRewardTexts)
        TextLayoutUtility::SetTextAndRebuild(label, FormatWhole(_levels->LastReward() * multiplier));
}

void MultipliedRewardOffer::ShowBoostBadge(float delay) {
    constexpr float GrowSeconds = 0.35f, Overshoot = 2.5f, PulseScale = 1.1f, PulseSeconds = 0.5f;
    Node& badge = *_doubleRewardBoostBadge;
    _doubleRewardBoostText->SetText(MultiplierBarWidget::FormatBoost(_multiplierBar->BonusBoost()));
    badge.SetActive(true);
    // Starts at zero size, so the active badge can't be seen during the delay. With a delay of
    // 0.15 s it reaches full size after 0.15 + 0.35 = 0.5 s.
    badge.SetLocalScale(VectorZero);
    Tweens::Sequence()
        .SetUnscaled()
        .SetLink(badge)
        .AppendInterval(delay)
        .Append(Tweens::Scale(badge, 1, GrowSeconds).SetEase(Ease::OutBack, Overshoot))
        .Append(Tweens::PunchRotation(badge, {0, 0, 12}, 0.4f, 8, 0.6f))
        .AppendCallback([&badge] {
            // The endless pulse is a tween of its own, started when the sequence is done; it
            // swings between full size and 1.1, half a second each way.
            Tweens::Scale(badge, PulseScale, PulseSeconds)
                .SetEase(Ease::InOutSine)
                .SetLoops(Tween::Forever, LoopType::Yoyo)
                .SetUnscaled();
        });
}

Task<bool> MultipliedRewardOffer::CaptureAndShowVideoAsync() {
    _videoRunning = true;
    // Clears the flag however the coroutine ends, also when the delay below is cancelled.
    const ScopeExit ended([this] { _videoRunning = false; });
    if (_multiplierBarEnabled) {
        // Frozen before the delay, so the player sees the zone that will count, and Owe reads the
        // landed factor after the video.
        _multiplierBar->Freeze();
        co_await Delay(_multiplierCaptureDelay, DestroyToken());
    }
    // The capture waits before the video, so the button's own write has let go by now: the multiplied coins are owed
    // from the write of a Skipit that stands in for the video, and the results pay them after their count.
    IAdService& ads = Services()->Resolve<IAdService>();
    SkipitWrite write(ads.HasSkipits());
    const Task<bool> shown = ads.ShowRvAsync(RVPlacement::DoubleReward);
    write.Started(shown);
    const bool rewarded = co_await shown;
    // The sum is recorded while the write is still open, ahead of Commit. A video without a reward
    // records nothing and leaves the miss count as it was.
    if (rewarded) Owe();
    write.Commit();
    co_return rewarded;
}

void MultipliedRewardOffer::Owe() {
    // Kept in a member because Claim reports it later.
    _multiplier = _multiplierBarEnabled ? _multiplierBar->LandedMultiplier()
                                        : _rvConfig->LevelFinish().EffectiveRvMultiplierValue();
    SetMissesInRow(0);
    _owed = _levels->GrantMultipliedReward(_multiplier);
}

bool MultipliedRewardOffer::IsShown() const {
    // Asks the button rather than the availability flag: an offer can be available while its
    // button was never brought in.
    return _doubleRewardButton->IsActiveAndEnabled();
}

void MultipliedRewardOffer::Withdraw() {
    // Also makes a later ShowButtonAsync return at once, until Prepare decides anew.
    _available = false;
    _doubleRewardButton->SetVisible(false);
    for (const Ref<Node>& node : _plainModeContent)
        node->SetActive(false);
}

double MultipliedRewardOffer::Claim() {
    const double multiplier = _multiplier;
    // Falls back to the plain reward if nothing is owed. The sum returned keeps its fraction; only
    // the numbers in the event are made whole. Owed coins of 3600 on a reward of 1200 are reported
    // with both amounts and the factor.
    const double total = _owed.value_or(_levels->LastReward());
    if (_multiplierBarEnabled) _multiplierBar->ShowFlyingText();
    _analytics->TrySendEvent(Reports::RvMinigameClaimed, {{Property::Multiplier, multiplier},
                                                          {Property::BaseReward, WholeCoins(_levels->LastReward())},
                                                          {Property::MultipliedReward, WholeCoins(total)},
                                                          {Property::IsBonus, int{_bonusRound}}});
    return total;
}

} // namespace Vostrelin
