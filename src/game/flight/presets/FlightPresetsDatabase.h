#pragma once

#include "game/flight/presets/FlightPreset.h"

namespace Vostrelin {

/// The presets of every pig, against which remote patches are checked, and how levels between two of them are spaced.
struct FlightPresetsDatabase {
    std::vector<FlightPreset> presets;
    std::vector<SlingshotPreset> slingshotPresets;
    /// The share of the way to the next preset that lands on the fifth level. 0.2 gives five equal steps.
    float milestoneJump = 0.5f;

    void Describe(Engine::Fields& f);
};

} // namespace Vostrelin
