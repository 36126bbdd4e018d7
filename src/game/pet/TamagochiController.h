#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

struct PigFlightRuntimeConfig;

/// The pet: its level, its hunger, and what they do for a flight.
// TODO(pet): until it is built, it stays at level 0 and gives nothing.
class TamagochiController {
public:
    int CurrentLevel() const { return 0; }
    /// Bonus coins for each flight.
    float GetAdditionalMoney() const { return 0; }
    void ApplyToRuntimeConfig(PigFlightRuntimeConfig&) const {}

    void CheckGrowTimer() {}
    void SkipGrow() {}
    bool PendingGrowReveal() const { return false; }
    bool IsGrowing() const { return false; }

    Event<int> OnLevelUp;
    Event<> OnEatingStarted;
    Event<> OnHungerStarted;
};

} // namespace Vostrelin
