#pragma once

#include "game/common/IService.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

class AnalyticsService;
class IRewardAcquisitionHandler;

/// The one door through which rewards are granted. A grant applies at once, and ends when it has been shown.
/// It comes up with the other services, with nothing to do then.
class RewardService : public IService {
public:
    RewardService(std::vector<IRewardAcquisitionHandler*> handlers, AnalyticsService& analytics)
        : _handlers(std::move(handlers)), _analytics(analytics) {}

    /// Does nothing for null. `applied` is called once the reward is the player's, while it is still being shown.
    Task<> AcquireReward(RewardPtr reward, CancellationToken ct = {}, std::string source = CurrencySource::Reward,
                         std::function<void()> applied = {});
    /// One after another. A grant that fails or is cancelled ends the list.
    Task<> AcquireRewards(RewardList rewards, CancellationToken ct = {}, std::string source = CurrencySource::Reward);
    bool CanAcquire(const RewardPtr& reward) const;

private:
    IRewardAcquisitionHandler* HandlerOf(const IReward& reward) const;

    std::vector<IRewardAcquisitionHandler*> _handlers;
    AnalyticsService& _analytics;
};

} // namespace Vostrelin
