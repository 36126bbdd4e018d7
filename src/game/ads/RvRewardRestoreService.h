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

    static constexpr char RestoredEvent[] = "rv_reward_restored";

    /// For the lobby. If popups stay busy, the next call tries again.
    Task<> RestoreWhenIdleAsync();
    /// Grants one record's reward and shows it; done once its popup has closed, or at once when nothing was granted.
    Task<> RestoreAsync(AdInProgressMarker::Record record, CancellationToken ct = {});
    /// `Nitro:3|SwagBox:1`, for the analytics.
    static std::string DescribeRewards(const RewardList& rewards);
    void SendRestored(const AdInProgressMarker::Record& record, bool granted, const std::string& items);

private:
    struct Restored {
        RewardList rewards; ///< still to be granted, by the popup
        std::string items;
        std::string line;
    };

    Task<> RestoreOnceIdleAsync();
    std::optional<Restored> Restore(const RvRestoreInfo& info, const std::string& placement);

    AdInProgressMarker& _marker;
    FreeResourcesService& _freeResources;
    SwagBoxService& _swag;
    TamagochiController& _pet;
    UpgradeController& _upgrades;
    PopupService& _popups;
    AnalyticsService& _analytics;
    /// Keeps two lobby loads from restoring at once.
    bool _restoring = false;
};

} // namespace Vostrelin
