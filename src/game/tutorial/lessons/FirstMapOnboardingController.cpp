/*
 * Leads the player through the first map from the lobby: starter coins once, a hint at the pig's
 * card when it can be paid for, and a pointer at the launch button once the pig has two wings.
 * OnLobbyReady tries all three and an applied upgrade tries the last again, so each attempt checks
 * its own conditions and quietly does nothing when they fail. The launch step runs detached, one
 * at a time, and learns through `_launchRequested` that the player was quicker.
 */
#include "game/tutorial/lessons/FirstMapOnboardingController.h"

#include "engine/platform/Preferences.h"
#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/cameras/StallTutorialPigOverlayCamera.h"
#include "game/common/GameEvents.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/tutorial/TutorialButton.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialScreen.h"
#include "game/tutorial/TutorialService.h"
#include "game/tutorial/TutorialSetup.h"
#include "game/tutorial/steps/TutorialConfig.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/popups/TutorialGate.h"

namespace Vostrelin {
namespace {

constexpr int FlightsOfAnOldSave = 2;
constexpr float StallLaunchDelaySeconds = 1.5f;
constexpr char LaunchButtonId[] = "tap_to_launch";

/// Held on the launch button until it is pressed.
const TutorialStepConfig StallLaunchStep{.text = "Let's try these wings!", .canSkip = false};

} // namespace

FirstMapOnboardingController::FirstMapOnboardingController(SaveController& save, CurrencyService& currency,
                                                           UpgradeController& upgrades, LevelController& levels,
                                                           TutorialService& tutorial, TutorialSetup& setup,
                                                           TutorialGate& gate, PopupService& popups,
                                                           EconomyService& economy, GameEvents& gameEvents,
                                                           AnalyticsService& analytics)
    : _save(save), _currency(currency), _upgrades(upgrades), _levels(levels), _tutorial(tutorial), _setup(setup),
      _gate(gate), _popups(popups), _economy(economy), _gameEvents(gameEvents), _analytics(analytics) {
    gameEvents.OnPlayStateRequested.Subscribe(this, [this] { _launchRequested = true; });
    upgrades.OnUpgradeApplied.Subscribe(this, [this] { TryStartStallLaunchStep(); });
}

void FirstMapOnboardingController::Dispose() {
    _gameEvents.OnPlayStateRequested.Unsubscribe(this);
    _upgrades.OnUpgradeApplied.Unsubscribe(this);
    // The detached launch step uses this object's members, so it must not run on after the
    // controller is disposed of.
    _cts.Cancel();
}

void FirstMapOnboardingController::OnLobbyReady() {
    // The coins come first, as they can decide whether the card hint finds the upgrade affordable.
    // If the hint starts, the launch step waits for it to finish.
    TryGrantStarterCoins();
    TryShowPigCardHint();
    TryStartStallLaunchStep();
}

void FirstMapOnboardingController::TryGrantStarterCoins() {
    RazUvorOziz& data = _save.GameData();
    if (data.starterCoinsGranted) return;
    Preferences::Batch batch; // the coins and their flag, or neither
    data.starterCoinsGranted = true;
    // A save with 0 or 1 flights is paid. From 2 on it gets the flag alone, so the question does
    // not come up again.
    if (data.totalFlights < FlightsOfAnOldSave)
        _currency.Add(Currency::Coins, static_cast<double>(_economy.StarterCoins()), false,
                      CurrencySource::StarterCoins);
    _save.SaveGame();
    batch.Commit();
}

bool FirstMapOnboardingController::HasTwoWings() const {
    return _upgrades.HasEffect(UpgradeEffectType::WingLeft) && _upgrades.HasEffect(UpgradeEffectType::WingRight);
}

void FirstMapOnboardingController::TryShowPigCardHint() {
    // The hint is for the first level and a pig that still lacks a wing, and it does not cut in on
    // another tutorial.
    if (_tutorial.IsCompleted(TutorialIds::FirstMapPigCard) || _levels.CurrentLevelIndex() != 0 || HasTwoWings() ||
        _tutorial.IsRunning())
        return;
    const UpgradeTrackConfig* track = _upgrades.GetTrackByCategory(UpgradeCategory::Pig);
    if (track && _upgrades.CanAfford(*track)) _tutorial.TryStart(TutorialIds::FirstMapPigCard);
}

bool FirstMapOnboardingController::IsStallLaunchEligible() const {
    return _levels.EconomyLevelIndex() == 0 && !_levels.IsVisitingPassedCity() && HasTwoWings() &&
           !_tutorial.IsCompleted(TutorialIds::StallLaunch) && _tutorial.IsPending(TutorialIds::StallRecovery);
}

void FirstMapOnboardingController::TryStartStallLaunchStep() {
    // Two events lead here, so a call during a running step is dropped. Once a step has been
    // shown, eligibility refuses the rest.
    if (!_stallLaunchRunning && IsStallLaunchEligible()) RunStallLaunchStepAsync(_cts.Token()).Forget();
}

Task<> FirstMapOnboardingController::RunStallLaunchStepAsync(CancellationToken ct) {
    _stallLaunchRunning = true;
    // Runs on each way out, cancellation included, so a step that ended before it was shown can be
    // tried again.
    const ScopeExit idle([this] { _stallLaunchRunning = false; });
    // A request from before this attempt must not count, only one made during the waits below.
    _launchRequested = false;
    co_await Delay(StallLaunchDelaySeconds, ct);
    // The button is also out of reach while the second wing's banner covers the lobby.
    const auto isFree = [this] {
        // A missing button counts as free: the wait then ends, and the check after it drops the
        // step instead of waiting for a button that may not come.
        const Ref<TutorialButton> button = _tutorial.FindButton(LaunchButtonId);
        return !_tutorial.IsRunning() && !_popups.IsBusy() && (!button || button->IsUsable());
    };
    co_await WaitUntil(isFree, ct);
    const Ref<TutorialButton> button = _tutorial.FindButton(LaunchButtonId, true);
    // Leaves before StallLaunch is marked, so a player who launched during the wait can still be
    // offered the step another time.
    if (_launchRequested || !button) co_return;

    _tutorial.MarkCompleted(TutorialIds::StallLaunch); // It is offered once, whatever comes of it.
    _analytics.TrySendEvent(AnalyticsConstants::Events::Tutorial::StallLaunchShown);
    _gate.IsRunning = true;
    const ScopeExit release([this] { _gate.IsRunning = false; });
    const Ref<PigController> pig = _levels.CurrentPig();
    StallTutorialPigOverlayCamera::SetPigAboveUi(pig.Get(), true);
    // Settled holds back a failure or a cancellation until the screen is hidden and the pig is
    // back below the UI; Rethrow then passes it on.
    const Outcome<> pointed = co_await PointAtLaunchAsync(button, ct).Settled();
    TutorialScreen& screen = _setup.Screen();
    // Given an empty token rather than `ct`, which may be cancelled by now, so that the hiding
    // still takes place.
    co_await screen.HideStepAsync({});
    co_await screen.HideAsync();
    StallTutorialPigOverlayCamera::SetPigAboveUi(pig.Get(), false);
    pointed.Rethrow();
}

Task<> FirstMapOnboardingController::PointAtLaunchAsync(Ref<TutorialButton> button, CancellationToken ct) {
    bool pressed = false;
    button->Pressed.Subscribe(this, [&pressed] { pressed = true; });
    button->SetOverlay(true);
    // The handler writes to a local, so it must be unsubscribed before this coroutine ends. A
    // button destroyed in the meantime is left alone.
    const ScopeExit restore([&] {
        if (!button) return;
        button->Pressed.Unsubscribe(this);
        button->SetOverlay(false);
    });
    // A press, a destroyed button or a disabled one ends the step, but only the press is reported
    // as completion.
    const auto waits = [&] { return !pressed && button && button->IsActiveAndEnabled(); };

    TutorialScreen& screen = _setup.Screen();
    co_await screen.ShowAsync(ct);
    // Asked again because the button may have gone while the screen was appearing, and its hand
    // target is read here.
    if (waits()) co_await screen.ApplyStepAsync(StallLaunchStep, button->HandTarget(), ct);
    while (waits())
        co_await NextFrame(ct);
    if (pressed) _analytics.TrySendEvent(AnalyticsConstants::Events::Tutorial::StallLaunchCompleted);
}

} // namespace Vostrelin
