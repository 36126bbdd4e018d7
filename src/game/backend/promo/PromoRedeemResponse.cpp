/*
 * Reads the backend's JSON answer member by member into a PromoRedeemResponse, with a default for
 * what is missing. Rewards stay as text, to be stored in the record and parsed later.
 */
#include "game/backend/promo/PromoRedeemResponse.h"

#include "engine/core/Enum.h"
#include "engine/core/Strings.h"
#include "game/backend/JsonMembers.h"

namespace Vostrelin {
namespace {

using enum PromoRedeemResult;

/// A value's name in any case, or its number; the values that only the device makes do not count.
PromoRedeemResult ParseResult(const std::string& text) {
    // Stops before ServerError, so the enum's order matters: "5" and "alreadyused" both give
    // AlreadyUsed, while "10", the number of NetworkError, falls through to ServerError.
    for (int value = 0; value < static_cast<int>(ServerError); ++value) {
        const auto result = static_cast<PromoRedeemResult>(value);
        if (Strings::EqualsIgnoreCase(text, EnumName(result)) || Strings::ParseInt(text) == value) return result;
    }
    return ServerError;
}

} // namespace

std::optional<PromoRedeemResponse> PromoRedeemResponse::Parse(const Json& functionResult) {
    using namespace JsonMembers;
    if (!functionResult.is_object()) return std::nullopt;
    PromoRedeemResponse response;
    response.Result = ParseResult(Text(functionResult, "result").value_or(""));
    response.Kind = Text(functionResult, "kind").value_or("");
    response.Campaign = Text(functionResult, "campaign").value_or("");
    response.RedemptionId = Text(functionResult, "redemption_id").value_or("");
    // Only a JSON true counts; the text "true" does not.
    response.Replay = Get(functionResult, "replay") == true;
    response.Detail = Text(functionResult, "error").value_or(Text(functionResult, "reason").value_or(""));
    // Entries that are no objects are dropped here and so never reach the invalid-reward report.
    if (const Json& rewards = Get(functionResult, "rewards"); rewards.is_array())
        for (const Json& reward : rewards)
            if (reward.is_object()) response.Rewards.push_back(DumpJson(reward));
    return response;
}

} // namespace Vostrelin
