#pragma once

#include "game/backend/promo/PromoRedeemOutcome.h"

namespace Vostrelin {

/// The answer of the backend's "RedeemPromoCode", read without trusting its shape.
struct PromoRedeemResponse {
    /// Never one of those made only on the device.
    PromoRedeemResult Result = PromoRedeemResult::ServerError;
    std::string Kind;
    std::string Campaign;
    std::string RedemptionId;
    /// This player has redeemed the code before, perhaps on another device.
    bool Replay = false;
    std::string Detail;
    /// Each reward object's compact JSON text, in order.
    std::vector<std::string> Rewards;

    /// Nothing when the function's result is missing or no object.
    static std::optional<PromoRedeemResponse> Parse(const Json& functionResult);
};

} // namespace Vostrelin
