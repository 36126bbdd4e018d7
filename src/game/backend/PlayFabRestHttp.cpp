/*
 * Builds one JSON POST from a path and a body, sends it and lets PlayFabEnvelope judge the answer.
 */
#include "game/backend/PlayFabRestHttp.h"

#include "engine/net/Http.h"
#include "game/backend/BackendConfig.h"
#include "game/backend/PlayFabEnvelope.h"

namespace Vostrelin {

Task<BackendCallResult> PlayFabRestHttp::PostAsync(std::string path, std::string jsonBody, std::string authHeader,
                                                   std::string authValue, CancellationToken ct) const {
    HttpRequest request;
    request.method = "POST";
    request.url = _config.BaseUrl() + path;
    request.body = std::move(jsonBody);
    request.timeoutSeconds = BackendConfig::RequestTimeoutSec;
    request.headers["Content-Type"] = "application/json";
    // The login passes both as empty, since it has no credential yet.
    if (!authHeader.empty() && !authValue.empty()) request.headers[authHeader] = authValue;

    const HttpResponse response = co_await Http::Send(std::move(request), ct);
    std::optional<std::string> transportError;
    // A connection error without a text still gets one: an unset transportError would make Parse
    // report HttpError instead of NetworkError.
    if (response.IsConnectionError()) transportError = response.error.empty() ? "connection error" : response.error;
    co_return PlayFabEnvelope::Parse(response.status, response.body, transportError);
}

} // namespace Vostrelin
