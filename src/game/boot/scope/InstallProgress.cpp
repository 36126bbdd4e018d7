#include "game/boot/scope/GameLifetimeScope.h"
#include "game/device/user/UserService.h"
#include "game/ui/fragments/FragmentService.h"

namespace Vostrelin {

/// Economy, saved progress, remote configuration, upgrades and levels.
void GameLifetimeScope::InstallProgress() {
    // Economy

    // Saved progress

    // The first boot stage
    Service<UserService>();

    // Currencies, upgrades and levels
    Singleton<FragmentService>();
}

} // namespace Vostrelin
