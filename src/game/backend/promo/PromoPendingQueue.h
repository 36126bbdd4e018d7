#pragma once

#include "game/backend/promo/PromoCodesData.h"
#include "game/backend/promo/PromoRewardRules.h"
#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

/// What one delivery did with the rewards it took from the record.
struct PromoDeliveryReport {
    int Granted = 0;
    int SkippedOwned = 0;
    int Invalid = 0;
};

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

    using Grant = std::function<Task<>(RewardPtr reward, PromoPendingRedemption redemption, CancellationToken ct)>;
    using OnSkipped = std::function<void(const PromoPendingRedemption& redemption, const std::string& rewardJson,
                                         PromoRewardDecision decision)>;
    /// Takes every owed reward in turn, saved away before it is granted, so that none is ever paid twice; a grant
    /// that fails ends the walk, and the rest wait for the next one.
    Task<PromoDeliveryReport> DeliverAsync(const IPromoRewardGate& gate, Grant grant, std::function<void()> save,
                                           OnSkipped onSkipped, CancellationToken ct);

    /// Null for a text that is no reward.
    static RewardPtr ParseReward(const std::string& json);
    /// One entry a text, in order; null for each that is no reward.
    static std::vector<RewardPtr> ParseRewards(const std::vector<std::string>& jsons);

private:
    PromoCodesData& _record;
};

} // namespace Vostrelin
