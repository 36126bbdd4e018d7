/*
 * Reads the level spacing and gathers the presets of all pig tracks into two flat lists.
 */
#include "game/flight/presets/FlightPresetsDatabase.h"

#include "game/flight/PigFlightConfig.h"

namespace Vostrelin {

using namespace Engine;

void FlightPresetsDatabase::Describe(Fields& f) {
    f("milestoneJump", milestoneJump);
    // The lists come from the pigs, so they are not written out. Reading appends to them and does
    // not clear them first.
    if (!f.IsReading()) return;

    for (const std::string& path : Content::List("pigs")) {
        for (const auto& track : Content::Load<PigFlightConfig>(path)->tracks) {
            std::ranges::copy(track->physicsByMilestone, std::back_inserter(presets));
            std::ranges::copy(track->slingshotByMilestone, std::back_inserter(slingshotPresets));
        }
    }
}

} // namespace Vostrelin
