#include "game/arena/TournamentService.h"
#include "game/boot/scope/GameLifetimeScope.h"

namespace Vostrelin {

/// Rewards, and the features around the flight.
void GameLifetimeScope::InstallFeatures() {
    // Rewards

    // Messages and activity

    // Nitro, boosters and reward popups

    // Competitions
    Singleton<TournamentService>();
}

} // namespace Vostrelin
