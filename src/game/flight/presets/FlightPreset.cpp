/*
 * Names the slingshot bonuses for patching and blending, and adds them to the launch values of a
 * flight.
 */
#include "game/flight/presets/FlightPreset.h"

#include "game/economy/upgrades/PigFlightRuntimeConfig.h"

namespace Vostrelin {

std::span<const NamedFloat<SlingshotBonus>> SlingshotBonus::Floats() {
    static constexpr NamedFloat<SlingshotBonus> All[] = {
        {"minLaunchForceBonus", &SlingshotBonus::minLaunchForceBonus},
        {"maxLaunchForceBonus", &SlingshotBonus::maxLaunchForceBonus},
        {"launchForceMultiplierBonus", &SlingshotBonus::launchForceMultiplierBonus},
    };
    return All;
}

// Adds to what the runtime already holds, so a second call would count the bonus twice.
void SlingshotBonus::ApplyTo(PigFlightRuntimeConfig& runtime) const {
    runtime.minLaunchForce += minLaunchForceBonus;
    runtime.maxLaunchForce += maxLaunchForceBonus;
    runtime.launchForceMultiplier += launchForceMultiplierBonus;
}

} // namespace Vostrelin
