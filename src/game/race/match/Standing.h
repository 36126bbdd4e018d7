#pragma once

#include <string>

namespace Vostrelin {

/// One racer's line of a finished round: people, bots and leavers alike.
struct Standing {
    std::string Id;
    /// From 1; below 1 for a racer without a place.
    int Place = 0;
    bool Left = false;
};

} // namespace Vostrelin
