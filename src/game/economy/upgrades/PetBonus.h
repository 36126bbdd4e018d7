#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

struct PigFlightRuntimeConfig;

/// What the pig's flight, his looks and the flight's pay take from the pet: its level, the bonus its growth gives, and
/// when that changes. The pet's controller answers, above the flight.
class PetBonus {
public:
    virtual ~PetBonus() = default;

    virtual int CurrentLevel() const = 0;
    /// The coins that the pet adds to a flight's pay.
    virtual float GetAdditionalMoney() const = 0;
    virtual void ApplyToRuntimeConfig(PigFlightRuntimeConfig& config) const = 0;

    /// The new level.
    Event<int> OnLevelUp;
    Event<> OnHungerStarted;
    Event<> OnEatingStarted;
};

} // namespace Vostrelin
