/*
 * Sorts a backend call into failure, refusal or granted rewards, and puts granted rewards into the
 * pending queue. Result keeps what the backend decided, while Display may differ from it once
 * rewards are involved. Nothing is paid here: delivery later takes the rewards from the same
 * queue.
 */
#include "game/backend/promo/PromoOutcomeMapper.h"

#include "engine/core/Enum.h"
#include "engine/core/Strings.h"
#include "game/backend/promo/PromoPendingQueue.h"
#include "game/backend/promo/PromoRedeemResponse.h"
#include "game/backend/promo/PromoRewardRules.h"
#include "game/common/Collections.h"

namespace Vostrelin::PromoOutcomeMapper {

using enum PromoRedeemResult;

PromoRedeemOutcome Map(const BackendCallResult& call, PromoPendingQueue& queue, const IPromoRewardGate& gate,
                       const std::function<void()>& save) {
    if (call.Status == BackendCallStatus::NetworkError) return PromoRedeemOutcome::Of(NetworkError, call.Error);
    if (!call.IsOk())
        return PromoRedeemOutcome::Of(ServerError, fmt::format("{}: {}", EnumName(call.Status), call.Error));
    const std::optional<PromoRedeemResponse> response = PromoRedeemResponse::Parse(call.Data);
    if (!response) return PromoRedeemOutcome::Of(ServerError, BadFunctionResult);

    PromoRedeemOutcome outcome = PromoRedeemOutcome::Of(response->Result, response->Detail);
    outcome.Kind = response->Kind;
    outcome.Campaign = response->Campaign;
    outcome.Replay = response->Replay;
    // A replayed AlreadyUsed goes on, because its rewards may still be missing here. With an id
    // new to this record it ends as Result AlreadyUsed, Display Success and Enqueued true.
    if (outcome.Result != Success && !(outcome.Result == AlreadyUsed && outcome.Replay)) return outcome;

    // Without an id a repeated answer could not be recognised, so its rewards are refused.
    if (response->RedemptionId.empty()) {
        outcome.Display = outcome.Result = ServerError;
        outcome.Error = MissingRedemptionId;
        return outcome;
    }
    if (response->Rewards.empty()) return outcome;
    if (queue.Enqueue(response->RedemptionId, response->Campaign, response->Rewards, response->Kind)) {
        save();
        // Stays false for a redemption that is still pending from before, though its Display is
        // worked out below all the same.
        outcome.Enqueued = true;
    } else if (!queue.IsPending(response->RedemptionId)) {
        return outcome; // queued and delivered before
    }
    outcome.Display = PromoRewardRules::GivesNothingNew(PromoPendingQueue::ParseRewards(response->Rewards), gate)
                          ? AlreadyOwned
                          : Success;
    return outcome;
}

bool IsLegacyUsed(const PromoCodesData& data, const std::string& code) {
    // Only the typed code is raised to upper case: "gift" finds a stored "GIFT", but would not
    // find a stored "gift".
    return Contains(data.UsedPromoCodes, Strings::ToUpper(code));
}

} // namespace Vostrelin::PromoOutcomeMapper
