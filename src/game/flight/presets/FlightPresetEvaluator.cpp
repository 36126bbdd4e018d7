/*
 * Turns a card level into a pick and a position within its five levels, then blends between two
 * sets of values. Pig and slingshot levels are evaluated apart and joined in BuildRuntime, where
 * the physics come first and the bonus goes on top.
 */
#include "game/flight/presets/FlightPresetEvaluator.h"

namespace Vostrelin::FlightPresetEvaluator {

namespace {

struct Place {
    size_t pick;
    float along; ///< 0 at the pick's first level, 1 at its last
};

Place PlaceOf(int level) {
    // Level 7 gives pick 1 and 2 / 4 = 0.5 along; a negative level counts as 0.
    level = std::max(level, 0);
    return {static_cast<size_t>(level / LevelsPerMilestone),
            static_cast<float>(level % LevelsPerMilestone) / (LevelsPerMilestone - 1)};
}

/// The share of the way to the next pick that is covered before its milestone.
float GradualShare(float milestoneJump) {
    // A jump of 0.2 leaves 0.8, so the five levels stand at 0, 0.2, 0.4, 0.6 and 0.8 of the way.
    return 1 - std::clamp(milestoneJump, 0.0f, MaxMilestoneJump);
}

} // namespace

std::optional<FlightPhysics> Evaluate(std::span<const FlightPreset> picks, int level, float milestoneJump) {
    if (picks.empty()) return std::nullopt;
    const auto [index, along] = PlaceOf(level);
    if (index >= picks.size()) return picks.back().HasSegmentEnd() ? picks.back().end : picks.back().physics;

    const FlightPreset& pick = picks[index];
    if (pick.HasSegmentEnd()) return LerpFloats(pick.physics, pick.end, along);
    // Without a two-winged pick to move towards, the physics stay flat.
    if (index + 1 == picks.size() || picks[index + 1].HasSegmentEnd()) return pick.physics;
    return LerpFloats(pick.physics, picks[index + 1].physics, GradualShare(milestoneJump) * along);
}

std::optional<SlingshotBonus> EvaluateSlingshot(std::span<const SlingshotPreset> picks, int level,
                                                float milestoneJump) {
    if (picks.empty()) return std::nullopt;
    const auto [index, along] = PlaceOf(level);
    // The last pick has nothing to blend towards, so its bonus holds from its first level on.
    if (index + 1 >= picks.size()) return picks.back().bonus;
    return LerpFloats(picks[index].bonus, picks[index + 1].bonus, GradualShare(milestoneJump) * along);
}

std::optional<PigFlightRuntimeConfig> BuildRuntime(std::span<const FlightPreset> picks, int pigLevel,
                                                   std::span<const SlingshotPreset> slingshotPicks, int slingshotLevel,
                                                   float milestoneJump) {
    const auto physics = Evaluate(picks, pigLevel, milestoneJump);
    if (!physics) return std::nullopt;
    auto runtime = PigFlightRuntimeConfig::FromPhysics(*physics);
    // An empty slingshot list is no failure; the runtime then goes without a bonus.
    if (const auto bonus = EvaluateSlingshot(slingshotPicks, slingshotLevel, milestoneJump)) bonus->ApplyTo(runtime);
    return runtime;
}

} // namespace Vostrelin::FlightPresetEvaluator
