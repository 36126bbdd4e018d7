#include "game/backend/promo/PromoRedeemOutcome.h"

#include "engine/core/Strings.h"
#include "game/backend/JsonMembers.h"

namespace Vostrelin {
namespace {

using enum PromoRedeemResult;

PromoRedeemResult ParseResult(const std::string& text) {
    for (int value = 0; value < static_cast<int>(ServerError); ++value) {
        const auto result = static_cast<PromoRedeemResult>(value);
        if (Strings::EqualsIgnoreCase(text, EnumName(result)) || Strings::ParseInt(text) == value) return result;
    }
    return ServerError;
}

} // namespace

PromoRedeemOutcome PromoRedeemOutcome::Of(PromoRedeemResult result, std::string error) {
    return {.Display = result, .Result = result, .Error = std::move(error)};
}

PromoRedeemOutcome PromoRedeemOutcome::From(const BackendCallResult& call) {
    using namespace JsonMembers;
    if (call.Status == BackendCallStatus::NetworkError) return Of(NetworkError, call.Error);
    if (!call.IsOk()) return Of(ServerError, fmt::format("{}: {}", EnumName(call.Status), call.Error));
    const Json& answer = call.Data;
    if (!answer.is_object()) return Of(ServerError, "BadFunctionResult");

    PromoRedeemOutcome outcome = Of(ParseResult(Text(answer, "result").value_or("")),
                                    Text(answer, "error").value_or(Text(answer, "reason").value_or("")));
    outcome.Kind = Text(answer, "kind").value_or("");
    outcome.Campaign = Text(answer, "campaign").value_or("");
    outcome.Replay = Get(answer, "replay") == true;
    if (outcome.Result != Success && !(outcome.Result == AlreadyUsed && outcome.Replay)) return outcome;

    outcome.RedemptionId = Text(answer, "redemption_id").value_or("");
    if (outcome.RedemptionId.empty()) {
        outcome.Display = outcome.Result = ServerError;
        outcome.Error = "MissingRedemptionId";
    } else if (const Json& rewards = Get(answer, "rewards"); rewards.is_array()) {
        for (const Json& reward : rewards)
            if (reward.is_object()) outcome.Rewards.push_back(DumpJson(reward));
    }
    return outcome;
}

std::string PromoRedeemOutcome::Message(int swagUnlockCity) const {
    switch (Display) {
    case Success: return "Code redeemed!";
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
    case ServerError: break;
    }
    return "Something went wrong. Try again later";
}

} // namespace Vostrelin
