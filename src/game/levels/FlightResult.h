#pragma once

#include <cstdint>

namespace Vostrelin {

/// What one flight earned. Coin amounts are whole numbers.
struct FlightResult {
    double reward = 0;
    /// The part of the reward, before the booster, that did not come from distance.
    double bonuses = 0;
    double rubies = 0;
    /// Metres times the dice.
    uint64_t distance = 0;
    uint64_t plainDistance = 0;
    int diceMultiplier = 1;
};

} // namespace Vostrelin
