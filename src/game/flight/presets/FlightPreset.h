#pragma once

#include "game/flight/presets/FlightPhysics.h"

namespace Vostrelin {

struct PigFlightRuntimeConfig;

enum class FlightPresetKind { NoWings, OneWing, TwoWings };

/// The flight of five levels of the pig card. Without two wings it runs from `physics` to `end`; with them, from
/// `physics` towards the next preset.
struct FlightPreset {
    std::string name; ///< its key in remote patches
    FlightPresetKind kind = FlightPresetKind::NoWings;
    FlightPhysics physics;
    FlightPhysics end;

    bool HasSegmentEnd() const { return kind != FlightPresetKind::TwoWings; }
};

/// What the slingshot card adds to the launch.
struct SlingshotBonus {
    float minLaunchForceBonus = 0;
    float maxLaunchForceBonus = 0;
    float launchForceMultiplierBonus = 0;

    static std::span<const NamedFloat<SlingshotBonus>> Floats();
    void ApplyTo(PigFlightRuntimeConfig& runtime) const;
};

struct SlingshotPreset {
    std::string name; ///< its key in remote patches
    SlingshotBonus bonus;
};

} // namespace Vostrelin
