#pragma once

#include "game/common/Game.h"
#include "game/common/IBootStep.h"

namespace Vostrelin {

class CloudSaveService;
class IRemoteConfigProvider;
class PurchaseService;
class SaveController;
class SkinsService;

/// Reconciles with the server before most services have read their records, then leaves the cloud save running.
class CloudSaveSyncStep final : public IBootStep {
public:
    CloudSaveSyncStep(CloudSaveService& cloudSave, IRemoteConfigProvider& remoteConfig, SaveController& saveController,
                      Lazy<SkinsService> skins, Lazy<PurchaseService> purchases)
        : _cloudSave(cloudSave), _remoteConfig(remoteConfig), _saveController(saveController), _skins(skins),
          _purchases(purchases) {}

    Task<> Execute(CancellationToken ct) override;

private:
    CloudSaveService& _cloudSave;
    IRemoteConfigProvider& _remoteConfig;
    SaveController& _saveController;
    Lazy<SkinsService> _skins;
    Lazy<PurchaseService> _purchases;
};

} // namespace Vostrelin
