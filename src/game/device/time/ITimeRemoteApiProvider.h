#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A source of the true time.
class ITimeRemoteApiProvider {
public:
    virtual ~ITimeRemoteApiProvider() = default;

    /// Nothing when the source has no time. It may also fail.
    virtual Task<std::optional<DateTime>> GetUtcTimeAsync(int timeoutSec, CancellationToken ct) = 0;
};

/// The asset "config/time_sources". Whatever is left empty means the game's own server.
struct TimeSourcesConfig {
    /// Any address whose answer carries a Date header.
    std::string probeUrl;
    /// "host" or "host:port", asked in this order.
    std::vector<std::string> ntpHosts;

    void Describe(Fields& f) {
        f("probeUrl", probeUrl);
        f("ntpHosts", ntpHosts);
    }
};

} // namespace Vostrelin
