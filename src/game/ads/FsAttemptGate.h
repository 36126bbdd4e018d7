#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Spaces interstitials by the number of flights.
// TODO(ads): the pacing.
class FsAttemptGate {
public:
    void RegisterAttempt() {}
    bool TryPass(std::string_view /*placement*/) { return false; }
};

} // namespace Vostrelin
