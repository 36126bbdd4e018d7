#include "game/boot/scope/GameLifetimeScope.h"
#include "game/config/RemoteConfigLoader.h"
#include "game/config/RemoteConfigProvider.h"
#include "game/device/user/UserService.h"
#include "game/saving/PigProgressMigrationConfig.h"
#include "game/saving/PigProgressMigrationService.h"
#include "game/saving/SaveController.h"
#include "game/saving/SaveService.h"
#include "game/ui/fragments/FragmentService.h"

namespace Vostrelin {

/// Economy, saved progress, remote configuration, upgrades and levels.
void GameLifetimeScope::InstallProgress() {
    // Economy

    // Saved progress
    Singleton<SaveService>().As<ISaveService>();
    Singleton<SaveController>();
    Config<PigProgressMigrationConfig>("config/pig_migrations");
    Singleton<PigProgressMigrationService>();

    // The first boot stage
    Service<UserService>();
    Service<RemoteConfigLoader>();
    Service<RemoteConfigProvider>().As<IRemoteConfigProvider>();

    // Currencies, upgrades and levels
    Singleton<FragmentService>();
}

} // namespace Vostrelin
