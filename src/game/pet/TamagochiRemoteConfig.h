#pragma once

#include "game/common/Game.h"
#include "game/economy/upgrades/LevelEffect.h"

namespace Vostrelin {

struct PigFlightRuntimeConfig;

/// One row of the pet's level table: it covers every level from `fromLevel` up to the next row's.
struct TamagochiLevel {
    int fromLevel = 0;
    uint64_t foodCost = 0; ///< food points to grow from a covered level to the next
    float growDurationMinutes = 60;
    std::vector<LevelEffect> effects; ///< granted once for every covered level below the pet's

    void Describe(Fields& f);
};

/// Every number of the pet, "tamagochi". A missing or partial document still gives a whole pet.
struct TamagochiRemoteConfig {
    TamagochiRemoteConfig();

    uint64_t RubiesFoodPrice = 50;
    uint64_t RubiesFoodAmount = 100;
    float RecordChestChance = 0.5f;
    float FullHungerDurationHours = 24; ///< hours of hunger that take one whole level cost of fed food
    float BurgerSatietyMinutes = 120;
    float AdditionalMoneyBase = 100;
    float AdditionalMoneyPerLevel = 20;
    float NitroCapacityBase = 5;
    float NitroCapacityPerLevel = 0.25f;
    float NitroPowerBase = 20;
    float NitroPowerPerLevel = 1;
    float MaxSpeedBase = 150;
    float MaxSpeedPerLevel = 5;
    /// Percentages of a well-fed pet. A document's entries come after the built-in ones.
    std::vector<LevelEffect> EatingBonuses;
    int MaxLevel = 150;
    std::map<std::string, int> SkinUnlockLevels; ///< skin id to the pet level that unlocks it
    std::vector<TamagochiLevel> Levels;          ///< ascending by `fromLevel`

    /// The row covering the level, or none.
    const TamagochiLevel* GetLevel(int index) const;
    bool IsMaxLevel(int level) const { return level >= MaxLevel; }
    float AdditionalMoney(int level) const { return AdditionalMoneyBase + AdditionalMoneyPerLevel * level; }
    void ApplyLevelTo(PigFlightRuntimeConfig& config, int level) const;
    float GetTotalStatValue(UpgradeEffectType effectType, int level) const;
    static std::vector<TamagochiLevel> BuildDefaultLevels();

    void Describe(Fields& f);
};

} // namespace Vostrelin
