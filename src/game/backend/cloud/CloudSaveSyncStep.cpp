#include "game/backend/cloud/CloudSaveSyncStep.h"

#include "game/backend/cloud/CloudSaveKeys.h"
#include "game/backend/cloud/CloudSaveService.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/saving/PrefsHooks.h"
#include "game/saving/SaveController.h"
#include "game/shop/PurchaseService.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {

Task<> CloudSaveSyncStep::Execute(CancellationToken ct) {
    const auto config = _remoteConfig.TryGetRemoteConfig<CloudSaveRemoteConfig>(RemoteConfigKeys::CloudSave);
    std::set<std::string> earlyReads = PrefsHooks::ReadKeysSnapshot();
    std::vector<std::string> syncedEarly = CloudSaveKeys::All();
    std::erase_if(syncedEarly, [&](const std::string& key) { return !earlyReads.contains(key); });
    if (!syncedEarly.empty()) Log::Info("[CloudSave] read before the sync step: {}", Strings::Join(syncedEarly, ", "));

    // Any analytics event reads the progress record, also one that is sent while the pull is under way.
    earlyReads.insert(CloudSaveKeys::Progress);
    _cloudSave.RegisterReloader(CloudSaveKeys::Progress, [this] {
        _saveController.ReloadFromPrefs();
        // It keeps a copy of the skins, which its next save would write over those just pulled.
        _skins->Load();
    });
    const CloudSaveRemoteConfig chosen =
        CloudSaveDevMode::Apply(config.value_or(CloudSaveRemoteConfig{}), CloudSaveDevMode::Override());
    co_await _cloudSave.RunBootAsync(chosen, earlyReads, ct);

    if (_cloudSave.Mode() == CloudSaveMode::Disabled) co_return;
    _purchases->PaidOfferRewardsGranted.Subscribe(this, [this] { _cloudSave.RequestPurchasePush(); });
    _cloudSave.StartBackground();
}

} // namespace Vostrelin
