#pragma once

#include "game/backend/promo/PromoCodesData.h"
#include "game/backend/promo/PromoRedeemOutcome.h"

#include <functional>

namespace Vostrelin {

class IPromoRewardGate;
class PromoPendingQueue;

/// Turns the backend's answer to a code into what the player is told, queueing the rewards that it grants.
namespace PromoOutcomeMapper {

inline constexpr char BadFunctionResult[] = "BadFunctionResult";
inline constexpr char MissingRedemptionId[] = "MissingRedemptionId";

/// A replay whose rewards never reached this install is queued again; one that was queued here before is not.
/// `save` runs after the queue has changed.
PromoRedeemOutcome Map(const BackendCallResult& call, PromoPendingQueue& queue, const IPromoRewardGate& gate,
                       const std::function<void()>& save);
/// The record holds the code, in upper case, from an older version of the game.
bool IsLegacyUsed(const PromoCodesData& data, const std::string& code);

} // namespace PromoOutcomeMapper
} // namespace Vostrelin
