#pragma once

#include "game/device/time/ITimeRemoteApiProvider.h"

namespace Vostrelin {

/// Reads the time from the Date header of the connectivity probe.
class GoogleTimeProvider final : public ITimeRemoteApiProvider {
public:
    explicit GoogleTimeProvider(const TimeSourcesConfig& config) : _config(config) {}

    Task<std::optional<DateTime>> GetUtcTimeAsync(int timeoutSec, CancellationToken ct) override;

private:
    const TimeSourcesConfig& _config;
};

} // namespace Vostrelin
