#pragma once

#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/flight/presets/FlightPreset.h"

/// Turns card levels into flight parameters. Pick `i` serves the levels `5i` to `5i + 4`, and the last one is held.
/// Without picks there is no result.
namespace Vostrelin::FlightPresetEvaluator {

inline constexpr int LevelsPerMilestone = 5;
inline constexpr float EvenMilestoneJump = 0.2f;
inline constexpr float MaxMilestoneJump = 0.9f;

std::optional<FlightPhysics> Evaluate(std::span<const FlightPreset> picks, int level, float milestoneJump);
std::optional<SlingshotBonus> EvaluateSlingshot(std::span<const SlingshotPreset> picks, int level, float milestoneJump);
std::optional<PigFlightRuntimeConfig> BuildRuntime(std::span<const FlightPreset> picks, int pigLevel,
                                                   std::span<const SlingshotPreset> slingshotPicks, int slingshotLevel,
                                                   float milestoneJump);

} // namespace Vostrelin::FlightPresetEvaluator
