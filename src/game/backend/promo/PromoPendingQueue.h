#pragma once

#include "game/backend/promo/PromoCodesData.h"
#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

/// The redemptions of a promo record whose rewards are still owed. It changes the record; its owner saves it.
class PromoPendingQueue {
public:
    explicit PromoPendingQueue(PromoCodesData& record) : _record(record) {}

    bool HasPending() const { return !_record.Pending.empty(); }
    /// The rewards still owed, over every pending redemption.
    int PendingRewardCount() const;
    /// False for a missing id and for one that was queued before, here, ever.
    bool Enqueue(const std::string& redemptionId, const std::string& campaign, const std::vector<std::string>& rewards,
                 const std::string& kind);
    bool IsPending(const std::string& redemptionId) const;

    /// Null for a text that is no reward.
    static RewardPtr ParseReward(const std::string& json);
    /// One entry a text, in order; null for each that is no reward.
    static std::vector<RewardPtr> ParseRewards(const std::vector<std::string>& jsons);

private:
    PromoCodesData& _record;
};

} // namespace Vostrelin
