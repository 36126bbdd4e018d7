/*
 * Builds redemption outcomes and turns their results into text for the log and for the player.
 */
#include "game/backend/promo/PromoRedeemOutcome.h"

#include "engine/core/Format.h"

namespace Vostrelin {

using enum PromoRedeemResult;

// Display and Result start out equal, and a caller changes Display afterwards where the player
// should read something else. Kind, Campaign and the flags keep their defaults.
PromoRedeemOutcome PromoRedeemOutcome::Of(PromoRedeemResult result, std::string error) {
    return {.Display = result, .Result = result, .Error = std::move(error)};
}

std::string PromoRedeemOutcome::ToString() const {
    return Format("{0} (display {1}, kind {2}, campaign {3}, replay {4}, enqueued {5}, error {6})", Result, Display,
                  Kind, Campaign, Replay, Enqueued, Error);
}

std::string PromoCodeMessages::For(PromoRedeemResult result, int swagUnlockCity) {
    switch (result) {
    case Success: return "Code redeemed!";
    // These four share one text, so the player cannot tell a disabled or not yet started code from
    // one that does not exist.
    case NotFound:
    case Disabled:
    case NotStarted:
    case BadRequest: return "Invalid code";
    case Expired: return "This code has expired";
    case AlreadyUsed: return "Code already used";
    case AlreadyOwned: return "You already own this";
    case SwagLocked: return fmt::format("Available after city {}", swagUnlockCity);
    case NetworkError: return "No connection. Try again later";
    case Empty: return "Enter a promo code";
    // Leaves the switch for the general message, which also serves a value outside the enum.
    case ServerError: break;
    }
    return "Something went wrong. Try again later";
}

} // namespace Vostrelin
