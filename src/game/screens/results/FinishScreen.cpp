/*
 * Shows the results of a flight, counts up its earnings and pays them before the screen closes.
 * PlayEnterAsync runs the whole visit: it reveals the panels in turn, then waits for a signal that
 * is set by either the tap handler or the multiplied claim. Both handlers start by raising
 * `_collecting`, which shuts out the other, and then share the same collecting steps. A claim can
 * come while the reveal is still playing, so the later steps check that flag. Durations of the
 * collecting phase are divided by CollectSpeed.
 */
#include "game/screens/results/FinishScreen.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/ads/AdRemoteConfigHolder.h"
#include "game/ads/FsAttemptGate.h"
#include "game/chests/BuffService.h"
#include "game/common/ads/IAdService.h"
#include "game/common/scene/AnimatorExtensions.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/device/review/RateUsService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/levels/LevelController.h"
#include "game/screens/results/CountUp.h"
#include "game/screens/results/FreeNitroPanel.h"
#include "game/screens/results/MultipliedRewardOffer.h"

namespace Vostrelin {
namespace {

constexpr char ShowTrigger[] = "Show";
constexpr char HideTrigger[] = "Hide";
constexpr float BeatSeconds = 0.125f;
constexpr float CountSeconds = 0.1875f;
constexpr float ContinueDelaySeconds = 0.5f;
constexpr float ContinueFadeSeconds = 0.25f;
// At normal collecting speed.
constexpr float LabelFadeSeconds = 0.3f;
constexpr float MultiplySeconds = 0.75f;
constexpr float AdmireSeconds = 1;
constexpr float CollectSeconds = 0.6f;
constexpr float FastParticleSeconds = 1;
constexpr float AfterCollectSeconds = 0.5f;
constexpr float LongestCreditSeconds = 5;

} // namespace

REGISTER_COMPONENT(FinishScreen);

void FinishScreen::Describe(Fields& f) {
    ScreenView::Describe(f);
    f("_distanceText", _distanceText);
    f("_multiplierText", _multiplierText);
    f.Optional("_bonusesText", _bonusesText);
    f("_coinsText", _coinsText);
    f("_animator", _animator);
    f("_canvasGroup", _canvasGroup);
    f("_increasedMultiplier", _increasedMultiplier);
    f("_newRecord", _newRecord);
    f("_freeNitro", _freeNitro);
    f("_multipliedReward", _multipliedReward);
    f("_tapToContinueButton", _tapToContinueButton);
    f("_tapToContinueCanvasGroup", _tapToContinueCanvasGroup);
    f("_tapScalePulse", _tapScalePulse);
    f("_tapScaleDuration", _tapScaleDuration);
    f("_fastCollectAfterFlights", _fastCollectAfterFlights);
    f("_fastCollectSpeed", _fastCollectSpeed);
}

void FinishScreen::DevForceNitroClaimTutorial() {
    _freeNitro->DevForceClaim();
}

Task<> FinishScreen::PlayEnterAsync(CancellationToken ct) {
    ShowFlight();
    _freeNitro->Enter(static_cast<float>(_levels->LastPlainDistance()));
    // Kept out of sight until OfferContinueAsync, so a tap cannot cut the reveal short.
    _tapToContinueButton->GetNode().SetActive(false);
    _animator->SetTrigger(ShowTrigger);
    co_await NextFrame(ct);
    _canvasGroup->SetAlpha(1);
    _freeNitro->OfferEarly();
    _multipliedReward->Prepare();
    // Subscribed before the reveal starts, so a reward earned during it is not missed.
    _multipliedReward->Rewarded.Subscribe(this, [this] { HandleClaimX2().Forget(); });
    co_await AnimatorExtensions::WaitForStateAsync(_animator, "Open", ct);
    SetGateInteractive(true);

    // Kept as a task and awaited after the earnings are counted, so the reveal can overlap the
    // steps between.
    const Task<> bonusReveal = _multipliedReward->PlayBonusRevealAsync(ct);
    co_await _freeNitro->RevealProgressAsync(ct);
    co_await Delay(BeatSeconds, ct);
    _freeNitro->Offer();
    co_await CountEarningsAsync(ct);
    co_await bonusReveal;
    co_await _multipliedReward->ShowButtonAsync(ct);
    co_await Delay(BeatSeconds, ct);
    co_await OfferContinueAsync(ct);
    Services()->Resolve<RateUsService>().OnFlightResultShown();
    // A claim made during the steps above may have set the signal already; the source keeps its
    // result, so the wait then ends at once.
    co_await _continueSignal.GetTask().WithCancellation(ct);

    _animator->SetTrigger(HideTrigger);
    co_await AnimatorExtensions::WaitForStateAsync(_animator, "Closed", ct);
}

void FinishScreen::ShowFlight() {
    using PriceFormatterUtility::FormatMultiplier;
    const auto& buffs = Services()->Resolve<BuffService>();
    // The two multipliers compound: an income of 2 with a money buff of 1.5 is shown as 3.
    const float income = Services()->Resolve<EconomyService>().CurrentIncomeMultiplier() * buffs.MoneyMultiplier();
    _distanceText->SetText(FormatMultiplier(static_cast<float>(_levels->LastDistance())));
    _multiplierText->SetText("<color=#EEB129><size=70>x</size></color>" + FormatMultiplier(income));
    _coinsText->SetText("0");
    _increasedMultiplier->SetActive(buffs.IsBuffTypeActive(BuffType::MoreMoney));
    _newRecord->SetActive(_levels->LastWasNewRecord());
    if (_bonusesText) {
        _bonusesText->GetNode().SetActive(_levels->LastBonuses() > 0);
        SetBonusesText(0);
    }
}

void FinishScreen::SetBonusesText(double value) {
    if (_bonusesText) _bonusesText->SetText("+ bonuses: <color=#EEB129> " + FormatWhole(value) + "</color>");
}

Task<> FinishScreen::CountEarningsAsync(CancellationToken ct) {
    // Not awaited: the bonus line counts beside the coins for the same duration, and the caller
    // waits for the coins alone.
    if (_bonusesText && _levels->LastBonuses() > 0)
        CountAsync(
            0, _levels->LastBonuses(), CountSeconds, [this](double value) { SetBonusesText(value); }, DestroyToken())
            .Forget();
    return CountCoinsAsync(0, _levels->LastReward(), CountSeconds, ct);
}

Task<> FinishScreen::CountCoinsAsync(double from, double to, float seconds, CancellationToken ct) {
    return CountAsync(from, to, seconds, [this](double value) { _coinsText->SetText(FormatWhole(value)); }, ct);
}

/// A claim may begin at any moment of this, and then there is no continuing by tap.
Task<> FinishScreen::OfferContinueAsync(CancellationToken ct) {
    // A claim already under way pays the flight, so the button is not brought up at all.
    if (_collecting) co_return;
    _tapToContinueButton->GetNode().SetActive(true);
    // Stays dead until it is fully visible, 0.75 s from here: half a second of delay and a quarter
    // of fade.
    _tapToContinueButton->SetInteractable(false);
    _tapToContinueButton->clicked.Subscribe(this, [this] { HandleTapToContinue().Forget(); });
    // Loops without end until BeginCollectingAsync kills it.
    _tapScaleTween = Tweens::Scale(_tapToContinueCanvasGroup->GetNode(), _tapScalePulse, _tapScaleDuration)
                         .SetEase(Ease::InOutSine)
                         .SetLoops(Tween::Forever, LoopType::Yoyo);
    co_await Tweens::Fade(*_tapToContinueCanvasGroup, 1, ContinueFadeSeconds)
        .From(0.0f)
        .SetEase(Ease::OutSine)
        .SetDelay(ContinueDelaySeconds)
        .Await(ct, TweenCancel::KillAndThrow);
    // Looks at the flag again, since a claim may have started during the fade and must not have
    // the button enabled behind it.
    _tapToContinueButton->SetInteractable(!_collecting);
}

Task<> FinishScreen::HandleTapToContinue() {
    // While a video runs its reward is undecided, so a tap must not pay the plain amount first.
    if (_collecting || _multipliedReward->IsVideoRunning()) co_return;
    // Sets the signal however the handler ends, by exception too, so PlayEnterAsync is not left
    // waiting. It stands below the guard because a refused tap must not close the screen.
    const ScopeExit goOn([this] { _continueSignal.TrySetResult(); });
    // Read now, because BeginCollectingAsync withdraws the offer.
    const bool videoWasOffered = _multipliedReward->IsShown();
    co_await BeginCollectingAsync();
    co_await PlayCurrencyCollectAsync(_levels->LastReward());
    co_await TryShowInterstitialAsync(videoWasOffered);
}

Task<> FinishScreen::TryShowInterstitialAsync(bool videoWasOffered) {
    const char* const placement = AdPlacement::InterstitialPlacementTapToContinue;
    const auto& config = Services()->Resolve<AdRemoteConfigHolder>();
    if (!config.IsFsTapToContinueEnabled() || (videoWasOffered && config.SkipFsOnDoubleRewardScreen())) return {};
    // The gate is asked last, once the configuration allows the ad, so a disabled placement does
    // not reach it.
    if (!Services()->Resolve<FsAttemptGate>().TryPass(placement)) return {};
    return Services()->Resolve<IAdService>().ShowInterstitialAsync(placement);
}

Task<> FinishScreen::HandleClaimX2() {
    // The tap may have won; the flight is then being paid already.
    if (_collecting) co_return;
    const ScopeExit goOn([this] { _continueSignal.TrySetResult(); });
    co_await BeginCollectingAsync();
    // Claim gives the full amount, not the extra on top, so the count runs from the plain reward
    // up to it and the total alone is credited.
    const double total = _multipliedReward->Claim();
    co_await CountCoinsAsync(_levels->LastReward(), total, MultiplySeconds / CollectSpeed(), DestroyToken());
    co_await Delay(AdmireSeconds / CollectSpeed(), DestroyToken());
    co_await PlayCurrencyCollectAsync(total);
}

void FinishScreen::DisableButtons() {
    _tapToContinueButton->SetInteractable(false);
    _multipliedReward->Withdraw();
    _freeNitro->Withdraw();
}

// An ordinary function that returns the fade's task, so everything up to the fade takes effect
// before the caller can suspend.
Task<> FinishScreen::BeginCollectingAsync() {
    // Raised first: from here the other handler turns back at its guard, which is what keeps the
    // flight from being paid twice.
    _collecting = true;
    DisableButtons();
    _tapScaleTween.Kill();
    _tapToContinueCanvasGroup->GetNode().SetLocalScale(VectorOne);
    // Stops a fade-in still running, which would otherwise pull the alpha against the fade-out
    // below.
    Tweens::Kill(*_tapToContinueCanvasGroup);
    return Tweens::Fade(*_tapToContinueCanvasGroup, 0, LabelFadeSeconds / CollectSpeed())
        .SetEase(Ease::InSine)
        .Await(DestroyToken(), TweenCancel::KillAndThrow);
}

Task<> FinishScreen::PlayCurrencyCollectAsync(double amount) {
    const float speed = CollectSpeed();
    VisualizationPayload payload{.SpawnWorldPosition = _coinsText->GetNode().Position(),
                                 .CountDuration = CollectSeconds / speed};
    // At normal speed the payload keeps its own particle lifetime; at speed 5 it becomes 0.2 s.
    if (speed > 1) payload.ParticleLifetime = FastParticleSeconds / speed;
    // Declared outside the block so that the batch is committed and closed before the visual part
    // is awaited. No suspension may come between the credit and the settling, or one could be
    // stored without the other.
    Task<> credit;
    {
        // The credit ends the flight's debt in the same write.
        Preferences::Batch batch;
        credit = Services()->Resolve<CurrencyDisplayService>().AddCurrencyVisualized(Currency::Coins, amount, payload,
                                                                                     CurrencySource::LevelReward);
        _levels->SettleFlightPay();
        batch.Commit();
    }
    // Runs the shown coins down to 0 while the credit is visualized, over the same duration as the
    // payload's count.
    CountCoinsAsync(amount, 0, CollectSeconds / speed, DestroyToken()).Forget();
    // Limits the wait for the visualization. Should this throw, the caller's ScopeExit still lets
    // the screen go on.
    co_await WithTimeout(credit, LongestCreditSeconds, DestroyToken());
    co_await Delay(AfterCollectSeconds / speed);
}

float FinishScreen::CollectSpeed() const {
    // With the defaults, flights up to the 6th collect at speed 1 and later ones at 5. The lower
    // bound of 1 keeps a small or zero setting from slowing the payout or dividing by zero.
    return _levels->TotalFlights() <= _fastCollectAfterFlights ? 1 : std::max(1.0f, _fastCollectSpeed);
}

} // namespace Vostrelin
