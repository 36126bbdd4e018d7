/*
 * Holds the pet's numbers and turns a pet level into flight bonuses. The constructor fills in a
 * default level table, and Describe lets a document change the built-in values. ApplyLevelTo and
 * GetTotalStatValue both walk the levels below the pet's and look up each row through GetLevel, so
 * a change to the table reaches the two alike.
 */
#include "game/pet/TamagochiRemoteConfig.h"

#include "game/economy/upgrades/PigFlightRuntimeConfig.h"

namespace Vostrelin {

namespace {

constexpr int DefaultLevelCount = 150;

LevelEffect Effect(UpgradeEffectType type, float value) {
    return {.effectType = type, .value = value};
}

// Costs 10 below level 10, 20 from 10 to 19, and 10 more for each further ten levels. The integer
// division drops the units: level 27 gives 17 / 10 * 10 + 20 = 30.
uint64_t DefaultCost(int level) {
    return level < 10 ? 10 : static_cast<uint64_t>((level - 10) / 10 * 10 + 20);
}

// The level indexes the array directly, so it must not be negative.
float DefaultGrowMinutes(int level) {
    constexpr float Early[] = {120, 300, 720};
    return level < 3 ? Early[level] : 1440;
}

} // namespace

void TamagochiLevel::Describe(Fields& f) {
    f("fromLevel", fromLevel);
    f("foodCost", foodCost);
    f("growDurationMinutes", growDurationMinutes);
    f("effects", effects);
}

TamagochiRemoteConfig::TamagochiRemoteConfig()
    : EatingBonuses{Effect(UpgradeEffectType::BoostPower, 5), Effect(UpgradeEffectType::BoostCapacity, 10),
                    Effect(UpgradeEffectType::MaxFlightSpeed, 2)},
      Levels(BuildDefaultLevels()) {}

std::vector<TamagochiLevel> TamagochiRemoteConfig::BuildDefaultLevels() {
    std::vector<TamagochiLevel> levels;
    for (int level = 0; level < DefaultLevelCount; ++level) {
        const uint64_t cost = DefaultCost(level);
        const float minutes = DefaultGrowMinutes(level);
        // A level gets a row only where its cost or time differs from the row before, since a row
        // covers the levels up to the next one. Rows start at 0, 1, 2 and 3 for the times, then at
        // 10, 20 and so on for the cost.
        if (!levels.empty() && levels.back().foodCost == cost && levels.back().growDurationMinutes == minutes) continue;
        levels.push_back(
            {.fromLevel = level,
             .foodCost = cost,
             .growDurationMinutes = minutes,
             .effects = {Effect(UpgradeEffectType::BoostCapacity, 0.1f), Effect(UpgradeEffectType::BoostPower, 1),
                         Effect(UpgradeEffectType::MaxFlightSpeed, 1)}});
    }
    return levels;
}

const TamagochiLevel* TamagochiRemoteConfig::GetLevel(int index) const {
    const TamagochiLevel* covering = nullptr;
    if (index < 0) return nullptr;
    // Stopping at the first row beyond the index relies on the ascending order. Index 12 in the
    // default table gets the row that starts at 10; an index past the last row gets the last one.
    for (const TamagochiLevel& row : Levels) {
        if (row.fromLevel > index) break;
        covering = &row;
    }
    return covering;
}

void TamagochiRemoteConfig::ApplyLevelTo(PigFlightRuntimeConfig& config, int level) const {
    // A pet below level 1 gets nothing, not even the base values added at the end.
    if (level < 1) return;
    // The pet's own level is not counted: at level 2 the effects of indices 0 and 1 are applied,
    // once each.
    for (int index = 0; index < std::min(level, MaxLevel); ++index)
        if (const TamagochiLevel* row = GetLevel(index))
            for (const LevelEffect& effect : row->effects)
                effect.ApplyBonusTo(config);
    const auto L = static_cast<float>(level);
    // These terms come on top of the effects. With the built-in numbers, level 2 adds 20 + 1 * 2 =
    // 22 to `nitroPower` here.
    config.nitroCapacity += NitroCapacityBase + NitroCapacityPerLevel * L;
    config.nitroPower += NitroPowerBase + NitroPowerPerLevel * L;
    config.maxFlightSpeed += MaxSpeedBase + MaxSpeedPerLevel * L;
}

// Sums the table's effects alone, without the base and per-level terms that ApplyLevelTo adds.
// With the default table, BoostPower at level 3 is 1 + 1 + 1 = 3.
float TamagochiRemoteConfig::GetTotalStatValue(UpgradeEffectType effectType, int level) const {
    float total = 0;
    for (int index = 0; index < std::min(level, MaxLevel); ++index)
        if (const TamagochiLevel* row = GetLevel(index))
            for (const LevelEffect& effect : row->effects)
                if (effect.effectType == effectType) total += effect.value;
    return total;
}

void TamagochiRemoteConfig::Describe(Fields& f) {
    f("RubiesFoodPrice", RubiesFoodPrice);
    f("RubiesFoodAmount", RubiesFoodAmount);
    f("RecordChestChance", RecordChestChance);
    f("FullHungerDurationHours", FullHungerDurationHours);
    f("BurgerSatietyMinutes", BurgerSatietyMinutes);
    f("AdditionalMoneyBase", AdditionalMoneyBase);
    f("AdditionalMoneyPerLevel", AdditionalMoneyPerLevel);
    f("NitroCapacityBase", NitroCapacityBase);
    f("NitroCapacityPerLevel", NitroCapacityPerLevel);
    f("NitroPowerBase", NitroPowerBase);
    f("NitroPowerPerLevel", NitroPowerPerLevel);
    f("MaxSpeedBase", MaxSpeedBase);
    f("MaxSpeedPerLevel", MaxSpeedPerLevel);
    // Reading goes through a list of its own, so the built-in entries stay whatever the read does
    // to its target.
    if (f.IsReading()) {
        // The document's bonuses come after the built-in ones.
        std::vector<LevelEffect> added;
        f("EatingBonuses", added);
        EatingBonuses.insert(EatingBonuses.end(), added.begin(), added.end());
    } else {
        f("EatingBonuses", EatingBonuses);
    }
    f("MaxLevel", MaxLevel);
    f("SkinUnlockLevels", SkinUnlockLevels);
    f("Levels", Levels);
}

} // namespace Vostrelin
