/*
 * Builds a flight config from a city's old cards, starting from the entry's physics and adding
 * each track's grants up to the level that the levelOf callback gives for its category.
 * BuildCityRuntime goes through BuildRuntime and then settles how a dive is limited.
 * ApplyPropeller changes a config in place, and CapVelocity limits a velocity with the speeds its
 * caller passes in. Nothing is kept between calls.
 */
#include "game/economy/upgrades/legacy/LegacyCityPhysics.h"

#include "game/common/Collections.h"
#include "game/flight/presets/FlightPresetOverrides.h"

namespace Vostrelin {

void LegacyCityPhysicsData::Pig::Describe(Engine::Fields& f) {
    f("city", city);
    f("levelConfig", levelConfig);
    f("pigName", pigName);
    f("physics", physics);
    f("tracks", tracks);
}

const LegacyCityPhysicsData::Pig* LegacyCityPhysicsData::Find(int city) const {
    return FindBy(cities, city, &Pig::city);
}

void LegacyCityPhysicsData::Describe(Engine::Fields& f) {
    f("source", source);
    f("cities", cities);
}

namespace LegacyCityPhysics {

namespace {

constexpr float MinSpeedCap = 0.1f;

/// All blocks first, then the milestones: the order matters wherever a field is clamped.
void AddTrack(PigFlightRuntimeConfig& config, const UpgradeTrackConfig& track, int trackLevel) {
    const auto add = [&](const auto& grant) {
        // MoneyMultiplier grants are passed over, so a track with only those leaves the config
        // unchanged.
        if (grant.effectType != UpgradeEffectType::MoneyMultiplier) grant.ApplyTo(config);
    };
    for (int level = 1; level <= trackLevel; ++level)
        std::ranges::for_each(track.GetBlockForLevel(level), add);
    // Starts at 0, unlike the blocks, so a milestone of level 0 counts even for a track at level
    // 0.
    for (int level = 0; level <= trackLevel; ++level)
        for (const UpgradeMilestone& milestone : track.milestones)
            if (milestone.level == level) add(milestone);
}

} // namespace

std::optional<PigFlightRuntimeConfig> BuildRuntime(const Pig& entry, const LevelOf& levelOf) {
    if (!entry.physics) return std::nullopt;
    auto config = PigFlightRuntimeConfig::FromPhysics(*entry.physics);
    config.legacyPhysics = true;
    config.legacySpeedCap = true;
    for (const UpgradeTrackConfig& track : entry.tracks)
        AddTrack(config, track, levelOf(track.category));
    return config;
}

std::optional<PigFlightRuntimeConfig> BuildCityRuntime(const Pig& entry, const LevelOf& levelOf, bool speedCap,
                                                       std::optional<float> maxFallSpeed) {
    auto config = BuildRuntime(entry, levelOf);
    if (!config) return config;
    config->legacySpeedCap = speedCap;
    // Without a given fall speed the cap is 60; a given 0 or negative one becomes 0.1.
    if (speedCap)
        config->legacyMaxFallSpeed = std::max(maxFallSpeed.value_or(MaxFallSpeed), MinSpeedCap);
    else // Only drag then keeps a dive from speeding up without limit.
        config->dragMinK = std::max(config->dragMinK, FlightPresetOverrides::MinDragMinK);
    return config;
}

bool HasEffect(const Pig& entry, UpgradeEffectType effect, const LevelOf& levelOf) {
    return std::ranges::any_of(entry.tracks,
                               [&](const auto& track) { return track.HasEffect(effect, levelOf(track.category)); });
}

void ApplyPropeller(PigFlightRuntimeConfig& runtime, bool hasPropeller) {
    // The factor multiplies what is there, so a second call on the same config would give 1.21
    // times the launch force.
    if (hasPropeller)
        runtime.launchForceMultiplier *= PropellerLaunchMultiplier;
    else
        runtime.propThrust = 0;
}

Engine::Vector3 CapVelocity(Engine::Vector3 velocity, float maxFlightSpeed, float maxFallSpeed) {
    // Level speed and fall speed are capped apart, and a climb is not capped. With caps of 25 and
    // 60, (30, -80, 40) has a level speed of 50 and becomes (15, -60, 20). The Vector2 carries z
    // in its y.
    const auto level =
        Engine::ClampMagnitude(Engine::Vector2{velocity.x, velocity.z}, std::max(MinSpeedCap, maxFlightSpeed));
    return {level.x, std::max(velocity.y, -std::max(MinSpeedCap, maxFallSpeed)), level.y};
}

} // namespace LegacyCityPhysics

} // namespace Vostrelin
