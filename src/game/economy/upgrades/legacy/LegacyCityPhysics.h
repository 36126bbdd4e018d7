/*
 * Holds the old cards of the cities and declares the functions that turn one entry into a flight
 * config. An entry comes from Find and goes into BuildRuntime or BuildCityRuntime together with a
 * callback for the track levels. The config is returned by value, so changing it leaves the entry
 * as it was.
 */
#pragma once

#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/economy/upgrades/UpgradeTrackConfig.h"

namespace Vostrelin {

/// The cards from before flight presets, whose levels add their effects one by one.
struct LegacyCityPhysicsData {
    struct Pig {
        int city = 0;
        std::string levelConfig;
        std::string pigName;
        std::optional<FlightPhysics> physics;
        std::vector<UpgradeTrackConfig> tracks;

        void Describe(Engine::Fields& f);
    };

    std::string source;
    std::vector<Pig> cities;

    const Pig* Find(int city) const;
    void Describe(Engine::Fields& f);
};

namespace LegacyCityPhysics {

inline constexpr float PropellerLaunchMultiplier = 1.1f;
inline constexpr float MaxFallSpeed = 60;

using Pig = LegacyCityPhysicsData::Pig;
using LevelOf = std::function<int(UpgradeCategory)>;

/// Nothing for an entry without physics.
std::optional<PigFlightRuntimeConfig> BuildRuntime(const Pig& entry, const LevelOf& levelOf);
// maxFallSpeed counts only when speedCap is true; left empty, it falls back to MaxFallSpeed.
std::optional<PigFlightRuntimeConfig> BuildCityRuntime(const Pig& entry, const LevelOf& levelOf, bool speedCap,
                                                       std::optional<float> maxFallSpeed);
bool HasEffect(const Pig& entry, UpgradeEffectType effect, const LevelOf& levelOf);
void ApplyPropeller(PigFlightRuntimeConfig& runtime, bool hasPropeller);
// Both limits are positive sizes, although a fall is a negative y.
Engine::Vector3 CapVelocity(Engine::Vector3 velocity, float maxFlightSpeed, float maxFallSpeed);

} // namespace LegacyCityPhysics

} // namespace Vostrelin
