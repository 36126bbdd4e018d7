#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The trusted clock.
// TODO(device): the clock.
class TimeService {
public:
    std::string Source() const { return {}; }
};

} // namespace Vostrelin
