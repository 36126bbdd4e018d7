/*
 * Subscribes the state machine to the game's requests, then carries start-up from the boot gate
 * into the first state. A player with no flights goes straight to a launch, where the scripted
 * first flight or the level intro may run; others enter the lobby. The loading screen, the level
 * and the tutorial must be ready in a fixed order, which the first launch keeps step by step. A
 * weak reference to the staged first flight is shared with later launch requests.
 */
#include "game/boot/GameEntryPoint.h"

#include "engine/platform/Application.h"
#include "game/analytics/LoadingTimeTracker.h"
#include "game/boot/LoadingReport.h"
#include "game/boot/preloader/PreloaderService.h"
#include "game/cameras/intro/LevelIntroPlayer.h"
#include "game/common/BootGate.h"
#include "game/common/GameEvents.h"
#include "game/device/update/SoftUpdateService.h"
#include "game/economy/upgrades/legacy/LegacyCityService.h"
#include "game/economy/upgrades/migration/PigProgressMigrationService.h"
#include "game/flight/SlingshotController.h"
#include "game/levels/LevelController.h"
#include "game/pet/TamagochiController.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialService.h"
#include "game/tutorial/lessons/FirstFlightTutorial.h"
#include "game/tutorial/lessons/FirstMapOnboardingController.h"
#include "game/ui/states/GameStateMachine.h"

namespace Vostrelin {

template <class TState>
void GameEntryPoint::Bind(Event<>& request) {
    request.Subscribe(this, [this] {
        // Tested at each request and not when subscribing, since StandAside can only be called
        // after the constructor has subscribed.
        if (!_standsAside) _gameStateMachine.ChangeStateAsync<TState>().Forget();
    });
}

GameEntryPoint::GameEntryPoint(GameStateMachine& gameStateMachine, GameEvents& events, PreloaderService& preloader,
                               BootGate& bootGate, LoadingReport& report, LevelController& levels,
                               LevelIntroPlayer& intro, Container& resolver)
    : _gameStateMachine(gameStateMachine), _events(events), _preloader(preloader), _bootGate(bootGate), _report(report),
      _levels(levels), _intro(intro), _resolver(resolver) {
    // Not bound like the others, because a launch may first have to stage the first flight.
    events.OnLaunchStateRequested.Subscribe(this, [this] {
        if (!_standsAside) GoToLaunchAsync().Forget();
    });
    Bind<PlayState>(events.OnPlayStateRequested);
    Bind<LevelFailState>(events.OnLevelFailStateRequested);
    Bind<LobbyState>(events.OnReturnToLobbyRequested);
    Bind<CompleteLevelState>(events.OnCompleteLevelRequested);
    Bind<TamagochiState>(events.OnTamagochiStateRequested);
    Bind<BuffChestState>(events.OnBuffChestStateRequested);
    Bind<BuyState>(events.OnBuyStateRequested);
}

Task<> GameEntryPoint::StartAsync(CancellationToken ct) {
    _report.Begin();
    _preloader.StartPreloadSequence(AppLaunch::Sequence);
    co_await _bootGate.WaitAsync(ct);
    // The sequence still has to be finished, since no state is entered that could do so.
    // StandAside therefore has to be called before the gate opens to keep the game from entering
    // one.
    if (_standsAside) co_return _preloader.FinishPreloadSequence();
    try {
        co_await EnterGameAsync(ct);
    } catch (const std::exception& error) {
        // While the loading screen stands, the player can do nothing: rather than load for ever, the game says why
        // and ends, as a failed boot step does. The message names the file and the fault, or says that the disk is
        // full.
        if (_preloader.IsSequenceActive()) {
            Log::Error("[GameEntryPoint] The game could not start: {}", error.what());
            Application::Current().Fail(error);
        }
        throw;
    }
}

Task<> GameEntryPoint::EnterGameAsync(CancellationToken ct) {
    co_await _resolver.Resolve<SoftUpdateService>().ShowIfEnabledAsync(ct);
    // Runs before the first state is entered, so that state already finds the migrated progress
    // and starter coins.
    ApplyStartupDecisions();
    _report.SendLoadingStarted();

    if (_levels.TotalFlights() == 0) co_return co_await GoToFirstLaunch();
    co_await GoToLobby();
    // An empty task, as this path has no loading-screen task to hand over.
    co_await TryPlayLevelIntro({});
}

bool GameEntryPoint::IsLevelIntroEnabled() const {
    return _intro.IsEnabled();
}

Task<> GameEntryPoint::TryPlayLevelIntro(Task<> preloaderGone) {
    if (!IsLevelIntroEnabled()) co_return;
    co_await _intro.TryPlayAsync(std::move(preloaderGone), {});
}

void GameEntryPoint::ApplyStartupDecisions() {
    _resolver.Resolve<PigProgressMigrationService>().Run();
    _resolver.Resolve<LegacyCityService>().DecideOnce();
    _resolver.Resolve<FirstMapOnboardingController>().TryGrantStarterCoins();
}

Task<> GameEntryPoint::GoToLobby() {
    auto& pet = _resolver.Resolve<TamagochiController>();
    // The timer is checked first, so that a growth which has just come due is seen by the next
    // line.
    pet.CheckGrowTimer();
    if (pet.PendingGrowReveal()) _events.PendingTamagochiHandoff = _events.SkipLobbyDelay = true;

    co_await AfterLateUpdate();
    co_await _gameStateMachine.ChangeStateAsync<LobbyState>();
    // Reads and clears the flag in one step, so one reveal leads to one request.
    if (std::exchange(_events.PendingTamagochiHandoff, false)) _events.RequestTamagochi();
}

Task<> GameEntryPoint::GoToFirstLaunch() {
    co_await AfterLateUpdate();
    co_await _levels.LoadLevel();
    _levels.ResetFail();
    co_await NextFrame();

    const std::shared_ptr<FirstFlightTutorial> firstFlight = FirstFlightTutorial::TryCreate(_resolver);
    if (firstFlight) firstFlight->Prepare();
    // Set before the launch state is entered, so that a launch request arriving meanwhile finds
    // the flight and stages no second one. The local pointer keeps it alive until this method
    // ends.
    _firstFlight = firstFlight;
    // The intro gives way both to a flight staged now and to one completed earlier. It is left for
    // a player whose first flight is neither staged nor completed.
    const bool skipIntro = firstFlight || _resolver.Resolve<TutorialService>().IsCompleted(TutorialIds::FirstFlight);
    const bool playIntro = !skipIntro && IsLevelIntroEnabled();

    _resolver.Resolve<LoadingTimeTracker>().Mark("firstLaunchLevel");
    _preloader.ProceedToStep(AppLaunch::CityLoaded);
    if (const Ref<SlingshotController> slingshot = _levels.CurrentSlingshot()) slingshot->SetRopeEnabled(true);
    co_await _gameStateMachine.ChangeStateAsync<LaunchState>();
    // Warmed up while the loading screen still covers the level.
    if (playIntro) co_await _intro.TryWarmupAsync({});

    // Not awaited: the screen starts to leave now, and the flight or intro begins meanwhile. The
    // intro receives the task so that it can wait for the screen itself.
    const Task<> preloaderGone = FinishLoadingScreen();
    if (firstFlight) co_await firstFlight->RunAsync();
    // A skipped intro is marked as shown only after the first flight has run to its end.
    if (skipIntro) _levels.MarkLevelIntroShown();
    if (!skipIntro) co_await TryPlayLevelIntro(preloaderGone);
}

Task<> GameEntryPoint::GoToLaunchAsync() {
    // Expired means that no flight was staged or that the last one has been released. TryCreate
    // may still return null, and then this is a plain change to the launch state.
    const std::shared_ptr<FirstFlightTutorial> firstFlight =
        _firstFlight.expired() ? FirstFlightTutorial::TryCreate(_resolver) : nullptr;
    if (firstFlight) {
        Log::Info("[GameEntryPoint] The first flight is still due on the farm: it is staged again");
        firstFlight->Prepare();
        _firstFlight = firstFlight;
    }
    co_await _gameStateMachine.ChangeStateAsync<LaunchState>().Settled();
    // Staged, the flight waits for its launch even when this change gave way to another: the next start finds it.
    if (firstFlight) co_await firstFlight->RunAsync();
}

Task<> GameEntryPoint::FinishLoadingScreen() {
    const CompletionSource<> gone;
    _preloader.SequenceFinished.Subscribe(this, [this, gone] {
        _preloader.SequenceFinished.Unsubscribe(this);
        gone.TrySetResult();
    });
    // Comes after subscribing, so that a sequence which finishes within this call still completes
    // the task. The handler removes itself, leaving later sequences without effect here.
    _preloader.FinishPreloadSequence();
    return gone.GetTask();
}

} // namespace Vostrelin
