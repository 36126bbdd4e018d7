#pragma once

#include "engine/content/Content.h"
#include "game/economy/UpgradeTrackConfig.h"

namespace Vostrelin {

/// One kind of pig.
// TODO(flight): its sounds and UsesFlightPresets.
struct PigFlightConfig {
    std::string pigName = "Zora Dud"; ///< also its id in the save
    std::vector<Engine::Asset<UpgradeTrackConfig>> tracks;

    void Describe(Engine::Fields& f) {
        f("pigName", pigName);
        f("tracks", tracks);
    }
};

} // namespace Vostrelin
