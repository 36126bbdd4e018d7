#pragma once

#include "game/backend/BackendCallResult.h"

namespace Vostrelin {

/// The last two are made only on the device.
enum class PromoRedeemResult {
    Success,
    NotFound,
    Disabled,
    NotStarted,
    Expired,
    AlreadyUsed,
    AlreadyOwned,
    SwagLocked,
    BadRequest,
    ServerError,
    NetworkError,
    Empty
};

/// How an attempt to redeem a code ended.
struct PromoRedeemOutcome {
    /// What the player is told.
    PromoRedeemResult Display = PromoRedeemResult::ServerError;
    /// What was decided.
    PromoRedeemResult Result = PromoRedeemResult::ServerError;
    std::string Kind{};
    std::string Campaign{};
    /// This player has redeemed the code before, perhaps on another device.
    bool Replay = false;
    bool Enqueued = false;
    std::string Error{};
    /// Given only when the backend has granted something: each reward's JSON text.
    std::vector<std::string> Rewards{};
    std::string RedemptionId{};

    static PromoRedeemOutcome Of(PromoRedeemResult result, std::string error = {});
    /// Reads the answer of "RedeemPromoCode".
    static PromoRedeemOutcome From(const BackendCallResult& call);

    std::string Message(int swagUnlockCity) const;
};

} // namespace Vostrelin
