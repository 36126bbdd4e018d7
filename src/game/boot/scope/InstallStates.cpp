/*
 * Registers the state machine, the game's states, the entry point with its loading report, and the
 * two flight bonuses with their settings. The states share IGameState, so they can be gathered
 * through that one type instead of being named one by one.
 */
#include "game/boot/GameEntryPoint.h"
#include "game/boot/LoadingReport.h"
#include "game/boot/scope/GameLifetimeScope.h"
#include "game/common/GameEvents.h"
#include "game/flight/bonus/NearCrashService.h"
#include "game/flight/bonus/WindBoostService.h"
#include "game/states/BuffChestState.h"
#include "game/states/BuyState.h"
#include "game/states/CompleteLevelState.h"
#include "game/states/FlightEndState.h"
#include "game/states/LaunchState.h"
#include "game/states/LevelFailState.h"
#include "game/states/LobbyState.h"
#include "game/states/PlayState.h"
#include "game/states/RaceMenuState.h"
#include "game/states/RaceResultState.h"
#include "game/states/TamagochiState.h"
#include "game/ui/states/GameStateMachine.h"

namespace Vostrelin {

/// The game's states, and what a flight earns.
void GameLifetimeScope::InstallStates() {
    // States can ask for IStateTransitionContext to change state, which spares them a dependency
    // on the machine that in turn needs them.
    Singleton<GameStateMachine>().As<IStateTransitionContext>();

    // States
    Singleton<FlightEndServices>();
    Singleton<LoadingReport>();
    Singleton<GameEntryPoint>();
    // A new state needs a line like this one; without As<IGameState> it cannot be found among the
    // states.
    Singleton<LobbyState>().As<IGameState>();
    Singleton<LaunchState>().As<IGameState>();
    Singleton<PlayState>().As<IGameState>();
    Singleton<LevelFailState>().As<IGameState>();
    Singleton<CompleteLevelState>().As<IGameState>();
    Singleton<TamagochiState>().As<IGameState>();
    Singleton<BuffChestState>().As<IGameState>();
    Singleton<BuyState>().As<IGameState>();
    Singleton<RaceMenuState>().As<IGameState>();
    // Carries two interfaces: it is a state like the others, and it also answers requests for
    // RaceResultPage.
    Singleton<RaceResultState>().As<IGameState>().As<RaceResultPage>();

    Singleton<GameEvents>();

    // Flight bonuses
    Config<NearCrashConfig>("config/near_crash");
    Singleton<NearCrashService>();
    Config<WindBoostConfig>("config/wind_boost");
    Singleton<WindBoostService>();
}

} // namespace Vostrelin
