/*
 * Turns a card's level into effects on the pig's flight config. A track draws on two sources:
 * blocks, picked by a cycle that gives every level its block, and milestones, tied to exact
 * levels. The total and presence queries walk both sources up to a level, while the visual levels
 * come from milestones alone. Blocks and milestones write to the config by adding to its fields,
 * so whoever applies them must start from the right base and apply each one once.
 */
#include "game/economy/upgrades/UpgradeTrackConfig.h"

#include "engine/core/Enum.h"
#include "game/common/Collections.h"
#include "game/flight/presets/FlightPresetEvaluator.h"

namespace Vostrelin {
using FlightPresetEvaluator::LevelsPerMilestone;
using enum UpgradeEffectType;

namespace {
constexpr UpgradeEffectType VisualLevelEffects[] = {WingVisualLevel, HelmetVisualLevel, ShoeVisualLevel,
                                                    PropellerVisualLevel};
/// Effects that unlock a part: a second grant adds nothing.
constexpr UpgradeEffectType CountedOnceEffects[] = {WingLeft, WingRight, Hat, Flaps, Shoe, UnlockBoost};

// Adds one effect to its field and then brings the limited fields back into range. Effects without
// a case, such as boosts and parts, change nothing here.
void AddEffect(PigFlightRuntimeConfig& config, UpgradeEffectType effect, float value) {
    switch (effect) {
    case LaunchForceMin: config.minLaunchForce += value; break;
    case LaunchForceMax: config.maxLaunchForce += value; break;
    case LaunchForceMultiplier: config.launchForceMultiplier += value; break;
    case BaseLift: config.liftK += value; break;
    case FlightDragMin: config.dragMinK += value; break;
    case FlightDragMax: config.dragMaxK += value; break;
    case GravityScale: config.gravityScale += value; break;
    case PitchTorque: config.maxPitchDeg += value; break;
    case YawTorque: config.maxRollDeg += value; break;
    case MaxFlightSpeed: config.maxFlightSpeed += value; break;
    case ForwardThrust: config.propThrust += value; break;
    // The cast drops the fraction, so a value of 0.9 adds no visual level.
    case WingVisualLevel: config.wingVisualLevel += static_cast<int>(value); break;
    case HelmetVisualLevel: config.helmetVisualLevel += static_cast<int>(value); break;
    case ShoeVisualLevel: config.shoeVisualLevel += static_cast<int>(value); break;
    case PropellerVisualLevel: config.propellerVisualLevel += static_cast<int>(value); break;
    default: break;
    }
    // Runs after every effect, since a negative value may take a field below zero. Clamping at
    // each step makes order matter: from 1, adding -2 and then 1 ends at 1, while 1 and then -2
    // ends at 0.
    for (float* field : {&config.gravityScale, &config.dragMinK, &config.dragMaxK, &config.liftK, &config.propThrust})
        *field = std::max(*field, 0.0f);
    config.maxFlightSpeed = std::max(config.maxFlightSpeed, 0.1f);
    config.oneWingMaxAngVel = std::clamp(config.oneWingMaxAngVel, 1.0f, 200.0f);
}

void AddNitroEffect(PigFlightRuntimeConfig& config, UpgradeEffectType effect, float value) {
    // Gives the value only to the matching effect and 0 to the others, so all three lines can run
    // each time and keep their limits.
    const auto valueOf = [&](UpgradeEffectType wanted) { return effect == wanted ? value : 0; };
    config.nitroCapacity = std::max(config.nitroCapacity + valueOf(BoostCapacity), 0.0f);
    config.nitroPower = std::max(config.nitroPower + valueOf(BoostPower), 0.0f);
    // A reduction is subtracted, and the floor keeps the drain above zero: 0.5 less 0.2 leaves
    // 0.3, while 0.5 less 0.6 leaves 0.01.
    config.nitroDrainPerSec = std::max(config.nitroDrainPerSec - valueOf(BoostDrainReduction), 0.01f);
}

} // namespace

void UpgradeBlock::ApplyTo(PigFlightRuntimeConfig& config) const {
    AddEffect(config, effectType, effectValue);
    AddNitroEffect(config, effectType, effectValue);
}

void UpgradeBlock::Describe(Engine::Fields& f) {
    f("effectType", effectType);
    f("effectValue", effectValue);
}

void UpgradeBlocks::Describe(Engine::Fields& f) {
    f("blocks", blocks);
}

void UpgradeMilestone::ApplyTo(PigFlightRuntimeConfig& config) const {
    AddEffect(config, effectType, effectValue);
}

void UpgradeMilestone::Describe(Engine::Fields& f) {
    f("level", level);
    f("effectType", effectType);
    f("effectValue", effectValue);
}

// Level 0 is ruled out by hand, as its remainder is zero too.
bool UpgradeTrackConfig::IsHeroicLevel(int level) {
    return level > 0 && level % LevelsPerMilestone == 0;
}

// Blocks come in pairs: the even index serves ordinary levels, the odd one the heroic level that
// closes the group. If LevelsPerMilestone were 5, then with 4 blocks levels 1 to 4 would give 0,
// level 5 would give 1, levels 6 to 9 would give 2 and level 10 would give 3. Past the last pair
// that pair repeats, so level 15 gives 3 again. An odd block at the end is not used, unless it is
// the only one.
int UpgradeTrackConfig::BlockIndexForLevelInc(int blockCount, int level) {
    const int pairs = blockCount / 2;
    if (pairs == 0 || level < 1) return 0;
    return 2 * std::min((level - 1) / LevelsPerMilestone, pairs - 1) + (IsHeroicLevel(level) ? 1 : 0);
}

std::span<const UpgradeBlock> UpgradeTrackConfig::GetBlockForLevel(int level) const {
    // The empty check must come first, because the index falls back to 0 and would point past an
    // empty list.
    if (level < 1 || blocks.empty()) return {};
    return blocks[static_cast<size_t>(GetBlockIndexForLevelInc(level))].blocks;
}

// Sums what levels 1 to `currentLevel` grant, from blocks and milestones alike. For effects
// counted once, the first positive grant closes the sum: two grants of 1 give 1, not 2.
float UpgradeTrackConfig::GetTotalEffect(UpgradeEffectType effect, int currentLevel) const {
    const bool countedOnce = Contains(CountedOnceEffects, effect);
    float sum = 0;
    const auto add = [&](float value) {
        if (!countedOnce || sum <= 0) sum += value;
    };
    for (int level = 1; level <= currentLevel; ++level) {
        for (const UpgradeBlock& block : GetBlockForLevel(level))
            if (block.effectType == effect) add(block.effectValue);
        for (const UpgradeMilestone& milestone : milestones)
            if (milestone.level == level && milestone.effectType == effect) add(milestone.effectValue);
    }
    return sum;
}

// Asks only whether the effect was granted, whatever its value. Milestones at level 0 count as
// well, so a part can be there before the first upgrade.
bool UpgradeTrackConfig::HasEffect(UpgradeEffectType effect, int currentLevel) const {
    for (const UpgradeMilestone& milestone : milestones)
        if (milestone.effectType == effect && milestone.level >= 0 && milestone.level <= std::max(currentLevel, 0))
            return true;
    for (int level = 1; level <= currentLevel; ++level)
        for (const UpgradeBlock& block : GetBlockForLevel(level))
            if (block.effectType == effect) return true;
    return false;
}

// Adds up every visual milestone reached so far: with +1 wing milestones at levels 5 and 10, level
// 7 adds 1 and level 10 adds 2. The caller has to zero the fields first.
void UpgradeTrackConfig::ApplyVisualLevels(PigFlightRuntimeConfig& runtime, int level) const {
    for (const UpgradeMilestone& milestone : milestones)
        if (milestone.level <= level && Contains(VisualLevelEffects, milestone.effectType)) milestone.ApplyTo(runtime);
}

std::string UpgradeTrackConfig::GetHeroicText(int level) const {
    if (heroicTexts.empty()) return vehicleName.empty() ? "" : "Got " + vehicleName;
    // The first heroic level takes text 0, the second takes text 1, and so on; max keeps lower
    // levels at 0. Levels beyond the last text get the general line below.
    const auto index = static_cast<size_t>(useFirstTextOnly ? 0 : std::max(0, level / LevelsPerMilestone - 1));
    if (index >= heroicTexts.size()) return "Got a flight upgrade!";
    return fmt::format("Got {} {}", heroicTexts[index], vehicleName);
}

std::string UpgradeTrackConfig::GetTrackSummary() const {
    std::string summary = "[" + trackName + "]\n";
    summary += fmt::format("Category: {}\n", Engine::EnumName(category));
    summary += fmt::format("Blocks: {}\n", blocks.size());
    if (!blocks.empty()) {
        summary += "\nCycle:\n";
        for (size_t group = 1; group <= blocks.size(); ++group)
            summary += fmt::format("{}.\n", group);
    }
    return summary;
}

void UpgradeTrackConfig::ShowEffectTotalsAtLevel(int level) const {
    std::string totals = fmt::format("Effect totals at level {}:", level);
    for (const UpgradeEffectType effect : Engine::EnumValues<UpgradeEffectType>())
        if (const float total = GetTotalEffect(effect, level); total != 0)
            totals += fmt::format("\n  {}: {:.2f}", Engine::EnumName(effect), total);
    Log::Info("{}", totals);
}

void UpgradeTrackConfig::Describe(Engine::Fields& f) {
    f("trackName", trackName);
    f("category", category);
    f("vehicleName", vehicleName);
    f("blocks", blocks);
    f("milestones", milestones);
    f("heroicTexts", heroicTexts);
    f("useFirstTextOnly", useFirstTextOnly);
}

} // namespace Vostrelin
