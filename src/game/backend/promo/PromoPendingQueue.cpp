#include "game/backend/promo/PromoPendingQueue.h"

#include "game/common/Collections.h"

namespace Vostrelin {

int PromoPendingQueue::PendingRewardCount() const {
    int count = 0;
    for (const PromoPendingRedemption& redemption : _record.Pending)
        count += static_cast<int>(redemption.Rewards.size());
    return count;
}

bool PromoPendingQueue::Enqueue(const std::string& redemptionId, const std::string& campaign,
                                const std::vector<std::string>& rewards, const std::string& kind) {
    if (redemptionId.empty() || Contains(_record.GrantedRedemptions, redemptionId)) return false;
    _record.GrantedRedemptions.push_back(redemptionId);
    _record.Pending.push_back({.Id = redemptionId, .Campaign = campaign, .Kind = kind, .Rewards = rewards});
    return true;
}

bool PromoPendingQueue::IsPending(const std::string& redemptionId) const {
    return !redemptionId.empty() && std::ranges::count(_record.Pending, redemptionId, &PromoPendingRedemption::Id) > 0;
}

RewardPtr PromoPendingQueue::ParseReward(const std::string& json) {
    try {
        return FromJsonText<RewardPtr>(json);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::vector<RewardPtr> PromoPendingQueue::ParseRewards(const std::vector<std::string>& jsons) {
    std::vector<RewardPtr> rewards;
    for (const std::string& json : jsons)
        rewards.push_back(ParseReward(json));
    return rewards;
}

} // namespace Vostrelin
