/*
 * Makes room for the inserted city by raising the saved city numbers at or above it. Run records
 * the migration id first, so a second call changes nothing. Economy indices also count full rounds
 * of the list, hence their separate shift.
 */
#include "game/saving/InsertedCityMigration.h"

#include "game/common/Collections.h"
#include "game/saving/RazUvorOziz.h"

namespace Vostrelin::InsertedCityMigration {
namespace {

void ShiftEconomy(RazUvorOziz& data) {
    // Index 137 is round 1, city 38 of 99, and becomes 100 + 39 = 139.
    for (int* index : {&data.economyLevelIndex, &data.cityStartGrantIndex, &data.rubyOldPriceCity})
        *index = ShiftEconomyIndex(*index);
    for (LevelIncomeBase& base : data.incomeBases)
        base.levelIndex = ShiftEconomyIndex(base.levelIndex);
}

void ShiftCities(RazUvorOziz& data) {
    for (int* city : {&data.currentLevel, &data.legacyCity, &data.upgradeCoinsRvLastShownLevel})
        *city = ShiftCity(*city);
    const auto shift = [](auto& entries) {
        for (auto& entry : entries)
            entry.levelIndex = ShiftCity(entry.levelIndex);
    };
    shift(data.levels);
    shift(data.collectedRubies);
    shift(data.collectedBurgers);
}

} // namespace

bool Run(RazUvorOziz& data) {
    if (!AddDistinct(data.appliedPigMigrations, std::string(MigrationId))) return false;

    // This has to be decided before ShiftCities changes currentLevel, as both sides use the old
    // numbering.
    const bool economyFollowsOldList =
        data.economyLevelIndex >= 0 && data.economyLevelIndex % OldCityCount == data.currentLevel;
    if (economyFollowsOldList) ShiftEconomy(data);
    ShiftCities(data);

    const auto unlockedBeyond = [](const LevelProgressEntry& entry) {
        return entry.levelIndex > InsertedCity && entry.progress.isUnlocked;
    };
    // Runs on shifted numbers, so a player already past the new city does not find it locked.
    if (std::ranges::any_of(data.levels, unlockedBeyond)) data.GetLevelProgress(InsertedCity).isUnlocked = true;
    return true;
}

} // namespace Vostrelin::InsertedCityMigration
