#pragma once

#include "game/common/ads/AdInProgressMarker.h"
#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

class AnalyticsService;
class FreeResourcesService;
class PopupService;
class SwagBoxService;
class TamagochiController;
class UpgradeController;

/// Grants the reward of a video that the previous launch earned but did not live to grant.
class RvRewardRestoreService {
public:
    RvRewardRestoreService(AdInProgressMarker& marker, FreeResourcesService& freeResources, SwagBoxService& swag,
                           TamagochiController& pet, UpgradeController& upgrades, PopupService& popups,
                           AnalyticsService& analytics);

    /// For the lobby. If popups stay busy, the next call tries again.
    Task<> RestoreWhenIdleAsync();

private:
    struct Restored {
        RewardList rewards; ///< still to be granted, by the popup
        std::string items;
        std::string line;
    };

    std::optional<Restored> Restore(const RvRestoreInfo& info, const std::string& placement);
    void SendRestored(const AdInProgressMarker::Record& record, const std::optional<Restored>& restored);

    AdInProgressMarker& _marker;
    FreeResourcesService& _freeResources;
    SwagBoxService& _swag;
    TamagochiController& _pet;
    UpgradeController& _upgrades;
    PopupService& _popups;
    AnalyticsService& _analytics;
};

} // namespace Vostrelin
