#pragma once

#include "game/common/Game.h"

#include <fmt/format.h>

namespace Vostrelin {

/// One move of the content's downloads from a host that failed to the next one.
struct ContentHostSwitch {
    std::string FromHost;
    std::string ToHost;
    /// "catalog_hash", "catalog", "bundle" or "other".
    std::string Resource;
    std::string Error;
    int64_t ResponseCode = 0;

    std::string ToString() const {
        return fmt::format("{} -> {}: {} failed ({} {})", FromHost, ToHost, Resource, ResponseCode, Error);
    }
};

} // namespace Vostrelin
