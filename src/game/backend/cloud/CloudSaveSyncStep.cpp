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
    const CloudSaveRemoteConfig config =
        CloudSaveDevMode::Apply(_remoteConfig.TryGetRemoteConfig<CloudSaveRemoteConfig>(RemoteConfigKeys::CloudSave)
                                    .value_or(CloudSaveRemoteConfig{}),
                                CloudSaveDevMode::Override());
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
    co_await _cloudSave.RunBootAsync(config, earlyReads, ct);

    if (_cloudSave.Mode() == CloudSaveMode::Disabled) co_return;
    _purchases->PaidOfferRewardsGranted.Subscribe(this, [this] { _cloudSave.RequestPurchasePush(); });
    _cloudSave.StartBackground(true);
}

} // namespace Vostrelin
