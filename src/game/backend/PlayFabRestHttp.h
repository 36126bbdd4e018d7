#pragma once

#include "game/backend/BackendCallResult.h"

namespace Vostrelin {

struct BackendConfig;

/// One POST to the backend, without any retry. Only cancellation is thrown.
class PlayFabRestHttp {
public:
    explicit PlayFabRestHttp(const BackendConfig& config) : _config(config) {}

    /// The header is left out when its name or its value is empty.
    Task<BackendCallResult> PostAsync(std::string path, std::string jsonBody, std::string authHeader,
                                      std::string authValue, CancellationToken ct) const;

private:
    const BackendConfig& _config;
};

} // namespace Vostrelin
