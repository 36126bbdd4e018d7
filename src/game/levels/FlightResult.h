#pragma once

#include <cstdint>

namespace Vostrelin {

/// The bonus coins that a flight gathered, before the income multiplier.
struct FlightBonusCoins {
    uint64_t nearCrash = 0;
    uint64_t wind = 0;
    uint64_t pet = 0;

    uint64_t Total() const { return nearCrash + wind + pet; }
};

/// What one flight earned. Coin amounts are whole numbers.
struct FlightResult {
    double reward = 0;
    /// The part of the reward, before the booster, that did not come from distance.
    double bonuses = 0;
    /// `bonuses` by source; together they make `bonuses` exactly.
    double nearCrashBonus = 0;
    double windBonus = 0;
    double petBonus = 0;
    double rubies = 0;
    /// Metres times the dice.
    uint64_t distance = 0;
    uint64_t plainDistance = 0;
    int diceMultiplier = 1;
};

} // namespace Vostrelin
