#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

enum class BackendCallStatus { Ok, NetworkError, HttpError, AuthError, Throttled, ScriptError };

/// How a call to the backend ended. Failures are results too.
struct BackendCallResult {
    BackendCallStatus Status = BackendCallStatus::Ok;
    /// The envelope's "data", or a function's result; null after a failure.
    Json Data{};
    std::string Error{};
    int ErrorCode = 0;
    /// 0 when no answer came.
    int HttpCode = 0;

    bool IsOk() const { return Status == BackendCallStatus::Ok; }
};

/// The status's own name, as logs and failure texts give it.
inline const char* ToString(BackendCallStatus status) {
    switch (status) {
    case BackendCallStatus::Ok: return "Ok";
    case BackendCallStatus::NetworkError: return "NetworkError";
    case BackendCallStatus::HttpError: return "HttpError";
    case BackendCallStatus::AuthError: return "AuthError";
    case BackendCallStatus::Throttled: return "Throttled";
    case BackendCallStatus::ScriptError: return "ScriptError";
    }
    return "Unknown";
}

/// Which endpoint, and so which credential, runs a cloud function.
enum class BackendTransport { CloudScript, Function };

namespace BackendTransportParser {
/// `Function` for the word "function" in any case, spaces around it allowed; anything else is `CloudScript`.
BackendTransport Parse(std::string_view text);
} // namespace BackendTransportParser

} // namespace Vostrelin
