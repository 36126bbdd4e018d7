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

    static PromoRedeemOutcome Of(PromoRedeemResult result, std::string error = {});

    /// As the log gives it: the result, then every other member.
    std::string ToString() const;
};

/// What the player is told.
namespace PromoCodeMessages {
inline constexpr char Checking[] = "Checking...";
/// `swagUnlockCity` fills the message of a swag reward that is still locked.
std::string For(PromoRedeemResult result, int swagUnlockCity);
} // namespace PromoCodeMessages

} // namespace Vostrelin
