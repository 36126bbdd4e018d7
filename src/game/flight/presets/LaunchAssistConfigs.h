#pragma once

#include "engine/json/Fields.h"

namespace Vostrelin {

/// The automatic nose-down arc after the launch, for the listed level configs.
struct LaunchArcRemoteConfig {
    std::vector<std::string> Cities;
    float K = 0;
    float DelaySec = 0;
    float RampSec = 0;
    float TargetDeg = 0;
    float EaseDeg = 0;

    void Describe(Engine::Fields& f);
};

/// The automatic turn to the best glide once the pig has slowed down. It replaces the arc.
struct LaunchTrimRemoteConfig {
    struct Settings {
        float DelaySec = 1;
        float StartSpeed = 85;
        float TurnSec = 1.5f;
        float PitchAboveGlideDeg = 1;

        void Describe(Engine::Fields& f);
    };

    bool Enabled = true;
    Settings Legacy;
    Settings Presets;
    Engine::OrderedMap<std::string, Settings> Cities;

    /// The city's own settings, else those of its kind of physics.
    const Settings& For(std::string_view city, bool legacyPhysics) const;
    void Describe(Engine::Fields& f);
};

} // namespace Vostrelin
