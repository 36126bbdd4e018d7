/*
 * Sorts an HTTP answer into a BackendCallResult. Parse reads the outer envelope, whose own code
 * takes precedence over the HTTP status, and Classify picks the kind of failure. For cloud
 * functions, UnwrapFunctionResult then opens the second layer inside the data.
 */
#include "game/backend/PlayFabEnvelope.h"

#include "game/backend/JsonMembers.h"

namespace Vostrelin::PlayFabEnvelope {
namespace {

using namespace JsonMembers;

constexpr std::array AuthErrorCodes{1074, 1100, 1153, 1334, 1335, 1336, 1337};
constexpr std::array ThrottleErrorCodes{1199, 1342};
constexpr int HttpOk = 200;
constexpr int HttpUnauthorized = 401;
constexpr int HttpTooManyRequests = 429;

// The credential check comes first: code 429 with errorCode 1074 gives AuthError, not Throttled,
// and so leads to a new login in PlayFabSession.
BackendCallStatus Classify(int64_t code, int errorCode) {
    if (code == HttpUnauthorized || std::ranges::count(AuthErrorCodes, errorCode)) return BackendCallStatus::AuthError;
    if (code == HttpTooManyRequests || std::ranges::count(ThrottleErrorCodes, errorCode))
        return BackendCallStatus::Throttled;
    return BackendCallStatus::HttpError;
}

} // namespace

BackendCallResult Parse(int httpCode, std::string_view body, const std::optional<std::string>& transportError) {
    const Json envelope = TryParse(body);
    if (!envelope.is_object())
        return {.Status = transportError ? BackendCallStatus::NetworkError : BackendCallStatus::HttpError,
                .Error = transportError.value_or(fmt::format("HTTP {}", httpCode)),
                .HttpCode = httpCode};

    // An HTTP status of 200 with "code": 401 in the body is thus an AuthError, while HttpCode
    // still reports 200.
    const int64_t code = Integer(envelope, "code").value_or(httpCode);
    // A code of 200 without "data" falls through and becomes a failure.
    if (code == HttpOk && envelope.contains("data")) return {.Data = envelope["data"], .HttpCode = httpCode};
    // Cut to 32 bits, a larger code could turn into one of those above: held to the bounds, it matches none.
    const auto errorCode =
        static_cast<int>(std::clamp<int64_t>(Integer(envelope, "errorCode").value_or(0), INT32_MIN, INT32_MAX));
    return {.Status = Classify(code, errorCode),
            .Error = Text(envelope, "error").value_or(fmt::format("HTTP {}", code)),
            .ErrorCode = errorCode,
            .HttpCode = httpCode};
}

BackendCallResult UnwrapFunctionResult(const BackendCallResult& call) {
    if (!call.IsOk()) return call;
    // A null or empty "Error" counts as success. A script's failure keeps ErrorCode at 0 and joins
    // name and message, as in "Name: text".
    if (const Json& error = Get(call.Data, "Error"); error.is_object() && !error.empty())
        return {.Status = BackendCallStatus::ScriptError,
                .Error = Text(error, "Error").value_or("") + ": " + Text(error, "Message").value_or(""),
                .HttpCode = call.HttpCode};
    return {.Data = Get(call.Data, "FunctionResult"), .HttpCode = call.HttpCode};
}

} // namespace Vostrelin::PlayFabEnvelope
