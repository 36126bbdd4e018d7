#include "game/boot/scope/GameLifetimeScope.h"
#include "game/states/GameEvents.h"
#include "game/states/GameStateMachine.h"

namespace Vostrelin {

/// The game's states, and what a flight earns.
void GameLifetimeScope::InstallStates() {
    Singleton<GameStateMachine>().As<IStateTransitionContext>();

    // States

    Singleton<GameEvents>();

    // Flight bonuses
}

} // namespace Vostrelin
