#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class BootGate;
class FirstFlightTutorial;
class GameEvents;
class GameStateMachine;
class LevelController;
class LevelIntroPlayer;
class LoadingReport;
class PreloaderService;

/// Joins start-up to the game flow: turns requests into transitions, waits for the boot, makes the one-time
/// decisions, and enters the first state.
class GameEntryPoint final : public IAsyncStartable {
public:
    GameEntryPoint(GameStateMachine& gameStateMachine, GameEvents& events, PreloaderService& preloader,
                   BootGate& bootGate, LoadingReport& report, LevelController& levels, LevelIntroPlayer& intro,
                   Container& resolver);

    Task<> StartAsync(CancellationToken ct) override;

    /// For tools that drive the services themselves: the loading screen ends with the boot, and no state is entered.
    void StandAside() { _standsAside = true; }

private:
    template <class TState>
    void Bind(Event<>& request);

    /// After the boot: the one-time decisions and the first state.
    Task<> EnterGameAsync(CancellationToken ct);
    void ApplyStartupDecisions();
    Task<> GoToLobby();
    Task<> GoToFirstLaunch();
    /// The lobby's start. A player who has never flown and is back on the farm after a developer's jump away from
    /// its waiting first flight finds that flight staged again: it is still due, and only the farm stages it.
    Task<> GoToLaunchAsync();
    /// The city's intro plays when the tutorial's set-up allows it, or when a developer replays it on every visit.
    bool IsLevelIntroEnabled() const;
    /// The player decides whether the city's intro is due; the action waits for `preloaderGone`.
    Task<> TryPlayLevelIntro(Task<> preloaderGone);
    /// Ends when the loading screen has gone.
    Task<> FinishLoadingScreen();

    GameStateMachine& _gameStateMachine;
    GameEvents& _events;
    PreloaderService& _preloader;
    BootGate& _bootGate;
    LoadingReport& _report;
    LevelController& _levels;
    LevelIntroPlayer& _intro;
    /// For the services that are needed once, for one call.
    Container& _resolver;
    bool _standsAside = false;
    /// The scripted first flight while it is staged or flown, so that a second start stages no other.
    std::weak_ptr<FirstFlightTutorial> _firstFlight;
};

} // namespace Vostrelin
