/*
 * Registers the economy, the save system, the first boot stage, and the currencies, upgrades and
 * levels that build on them. The groups run from stored data to the features that use it, with
 * user, cloud save and remote configuration in between. Services that others need in part are also
 * registered under a second type, such as CurrencyTransactions for the currency service.
 */
#include "game/backend/cloud/CloudSavePrewarm.h"
#include "game/boot/scope/GameLifetimeScope.h"
#include "game/config/RemoteConfigLoader.h"
#include "game/config/RemoteConfigProvider.h"
#include "game/device/user/UserService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/economy/upgrades/legacy/LegacyCityService.h"
#include "game/economy/upgrades/migration/PigProgressMigrationConfig.h"
#include "game/economy/upgrades/migration/PigProgressMigrationService.h"
#include "game/levels/FlightDice.h"
#include "game/levels/FlightRewarder.h"
#include "game/levels/LevelController.h"
#include "game/levels/loading/DownloadProgressTracker.h"
#include "game/levels/loading/LevelBundleCache.h"
#include "game/levels/loading/LevelDownloadCheck.h"
#include "game/levels/loading/LevelDownloader.h"
#include "game/levels/loading/LevelStage.h"
#include "game/levels/loading/PigOutfitter.h"
#include "game/levels/loading/RemoteLoadRetry.h"
#include "game/levels/progress/CityAdvance.h"
#include "game/levels/progress/CityWallets.h"
#include "game/levels/progress/OldCircleTeleportService.h"
#include "game/liveops/LiveOpsController.h"
#include "game/liveops/piggy/PiggyBankService.h"
#include "game/saving/SaveController.h"
#include "game/saving/SaveService.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/ui/fragments/FragmentService.h"
#include "game/ui/icons/IconService.h"
#include "game/ui/popups/SaveFailureNotice.h"

namespace Vostrelin {

/// Economy, saved progress, remote configuration, upgrades and levels.
void GameLifetimeScope::InstallProgress() {
    // Economy
    Singleton<EconomyRemoteConfigHolder>();
    Singleton<EconomyService>();

    // Saved progress
    Singleton<SaveService>().As<ISaveService>();
    Singleton<SaveController>();
    Service<SaveFailureNotice>();
    Config<PigProgressMigrationConfig>("config/pig_migrations");
    Singleton<PigProgressMigrationService>();
    // Serves requests for LegacyEconomy, which lets callers reach the old economy without
    // including anything from the legacy folder's service.
    Singleton<LegacyCityService>().As<LegacyEconomy>();

    // The first boot stage
    Service<UserService>();
    Service<CloudSavePrewarm>();
    Service<RemoteConfigLoader>();
    // Consumers that ask for IRemoteConfigProvider get this provider; the loader above is
    // registered under its own type alone, so it has to be named directly.
    Service<RemoteConfigProvider>().As<IRemoteConfigProvider>();
    Service<LiveOpsController>();

    // Currencies, upgrades and levels
    Service<CurrencyService>().As<CurrencyTransactions>();
    Singleton<IconService>();
    Singleton<UpgradeController>();
    Singleton<FragmentService>();
    Singleton<OldCircleTeleportService>();
    Singleton<CityWallets>();
    Singleton<CityAdvance>();
    Singleton<DownloadProgressTracker>();
    Singleton<RemoteLoadRetry>();
    Singleton<LevelBundleCache>();
    Singleton<LevelDownloadCheck>();
    Singleton<LevelDownloader>();
    Singleton<LevelStage>();
    Singleton<PigOutfitter>();
    Singleton<FlightRewarder>();
    Singleton<FlightDice>();
    Singleton<LevelController>();
    // FeatureUnlocks resolves to this service, so removing the As breaks users of that type even
    // though the service itself stays registered.
    Service<FeatureUnlockService>().As<FeatureUnlocks>();
    Config<PiggyBankConfig>("config/piggy_bank");
    // Offered as PiggyBankShare too; its settings come from the Config line just above, and the
    // two belong together.
    Service<PiggyBankService>().As<PiggyBankShare>();
}

} // namespace Vostrelin
