#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

enum class SwagBoxType { Swag, GigaMog, Sigma };

/// Where a box came from, for analytics.
struct SwagBoxOrigin {
    std::string Source = "unknown";
    std::string Campaign{};
    std::string Kind{};
};

} // namespace Vostrelin
