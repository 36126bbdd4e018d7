/*
 * Keeps redemptions in the promo record and pays them out reward by reward. Enqueue writes each id
 * to two lists: Pending, which delivery empties, and GrantedRedemptions, which stays behind to
 * refuse the same id later. Enqueue leaves saving to its caller, whereas DeliverAsync calls `save`
 * after each change it makes.
 */
#include "game/backend/promo/PromoPendingQueue.h"

#include "game/common/Collections.h"

namespace Vostrelin {

int PromoPendingQueue::PendingRewardCount() const {
    int count = 0;
    for (const PromoPendingRedemption& redemption : _record.Pending)
        count += static_cast<int>(redemption.Rewards.size());
    // May be 0 while HasPending is true, since a redemption stays listed until the walk removes
    // its empty entry.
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
    // Nulls are kept, so that a damaged reward still counts against GivesNothingNew.
    for (const std::string& json : jsons)
        rewards.push_back(ParseReward(json));
    return rewards;
}

Task<PromoDeliveryReport> PromoPendingQueue::DeliverAsync(const IPromoRewardGate& gate, Grant grant,
                                                          std::function<void()> save, OnSkipped onSkipped,
                                                          CancellationToken ct) {
    PromoDeliveryReport report;
    // By position, reading the length each time: a redemption added meanwhile is delivered in the same walk.
    for (size_t at = 0; at < _record.Pending.size();) {
        std::vector<std::string>& texts = _record.Pending[at].Rewards;
        if (texts.empty()) {
            _record.Pending.erase(_record.Pending.begin() + static_cast<ptrdiff_t>(at));
            save();
            continue;
        }
        const std::string text = texts.front();
        const RewardPtr reward = ParseReward(text);
        // Decided at delivery and not when queued, so a skin gained in the meantime is skipped as
        // owned.
        const PromoRewardDecision decision = PromoRewardRules::Decide(reward, gate);
        // The record loses a reward before the player gains it, so that a crash can never pay twice.
        texts.erase(texts.begin());
        save();
        // A copy, because the list may grow or change while a grant is awaited. Its Rewards no
        // longer hold the one being handled.
        const PromoPendingRedemption redemption = _record.Pending[at];
        switch (decision) {
        case PromoRewardDecision::SkipOwned:
            ++report.SkippedOwned;
            onSkipped(redemption, text, decision);
            break;
        case PromoRewardDecision::SkipInvalid:
            ++report.Invalid;
            onSkipped(redemption, text, decision);
            break;
        case PromoRewardDecision::Grant:
            ++report.Granted;
            // An exception leaves the walk here; the reward already taken is not put back.
            co_await grant(reward, redemption, ct);
            break;
        }
    }
    co_return report;
}

} // namespace Vostrelin
