/*
 * Passes each reward to the handler that accepts it and waits for the show that handler returns. A
 * list goes through the same single-reward path, one at a time.
 */
#include "game/economy/rewards/RewardService.h"

#include "game/analytics/AnalyticsService.h"
#include "game/economy/rewards/RewardAcquisitionHandler.h"

namespace Vostrelin {

IRewardAcquisitionHandler* RewardService::HandlerOf(const IReward& reward) const {
    // The first match wins, so the order of `_handlers` decides when two accept the same reward.
    const auto found = std::ranges::find_if(_handlers, [&](const auto* handler) { return handler->Handles(reward); });
    return found == _handlers.end() ? nullptr : *found;
}

Task<> RewardService::AcquireReward(RewardPtr reward, CancellationToken ct, std::string source,
                                    std::function<void()> applied) {
    if (!reward) co_return;
    Task<> grant;
    if (IRewardAcquisitionHandler* handler = HandlerOf(*reward))
        grant = handler->Handle(*reward, std::move(source), ct);
    else
        _analytics.TrySendEvent("no_reward_handler",
                                {{"reward_type", IRewardAcquisitionHandler::ClassName(reward->Sku())}});
    // Called between the handler's return and the wait for its show, so the caller need not wait
    // for the animation.
    if (applied) applied();
    co_await grant;
}

Task<> RewardService::AcquireRewards(RewardList rewards, CancellationToken ct, std::string source) {
    for (const RewardPtr& reward : rewards)
        co_await AcquireReward(reward, ct, source);
}

bool RewardService::CanAcquire(const RewardPtr& reward) const {
    const IRewardAcquisitionHandler* handler = reward ? HandlerOf(*reward) : nullptr;
    return handler && handler->CanAcquire();
}

} // namespace Vostrelin
