#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The trusted clock.
// TODO(device): the clock.
class TimeService {
public:
    std::string Source() const { return {}; }
    DateTime GetCurrentTimeUtc() const { return DateTime::UtcNow(); }
    DateTime GetWallClockTimeUtc() const { return DateTime::UtcNow(); }

    Event<int> OnSecondsPassed;
    Event<> OnSecondPassedOnce;
};

} // namespace Vostrelin
