#include "game/boot/scope/GameLifetimeScope.h"

namespace Vostrelin {

/// What the player gathers: flying currency, the pet, skins, props and swag.
void GameLifetimeScope::InstallCollections() {
    // Flying currency

    // The pet, skins, props and swag
}

} // namespace Vostrelin
