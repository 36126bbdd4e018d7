#include "game/boot/LoadingReport.h"
#include "game/boot/scope/GameLifetimeScope.h"
#include "game/flight/bonus/NearCrashService.h"
#include "game/flight/bonus/WindBoostService.h"
#include "game/states/FlightEndState.h"
#include "game/states/GameEvents.h"
#include "game/states/GameStateMachine.h"

namespace Vostrelin {

/// The game's states, and what a flight earns.
void GameLifetimeScope::InstallStates() {
    Singleton<GameStateMachine>().As<IStateTransitionContext>();

    // States
    Singleton<FlightEndServices>();
    Singleton<LoadingReport>();

    Singleton<GameEvents>();

    // Flight bonuses
    Config<NearCrashConfig>("config/near_crash");
    Singleton<NearCrashService>();
    Config<WindBoostConfig>("config/wind_boost");
    Singleton<WindBoostService>();
}

} // namespace Vostrelin
