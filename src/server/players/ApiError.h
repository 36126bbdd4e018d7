#pragma once

#include <stdexcept>
#include <string>

namespace Server {

/// A refusal, with the numbers that the hosted backend gives it. `what()` is its name.
struct ApiError : std::runtime_error {
    ApiError(int httpStatus, int code, const std::string& name)
        : std::runtime_error(name), status(httpStatus), errorCode(code) {}

    static ApiError InvalidParams() { return {400, 1000, "InvalidParams"}; }
    static ApiError DataLengthExceeded() { return {400, 1146, "DataLengthExceeded"}; }
    static ApiError TooManyKeys() { return {400, 1147, "TooManyKeys"}; }
    static ApiError NotAuthenticated() { return {401, 1074, "NotAuthenticated"}; }
    static ApiError Throttled() { return {429, 1199, "APIClientRequestRateLimitExceeded"}; }

    int status;
    int errorCode;
};

} // namespace Server
