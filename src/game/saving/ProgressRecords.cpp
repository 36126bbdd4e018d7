/*
 * Lets the small records nested in the main progress record be read and written, and brings
 * damaged numbers back into range on the way in. Each `Describe` passes its fields to one visitor
 * that either fills or stores them, and the range checks run only while it reads, after the field
 * they test. The shared helpers return the value to keep and log what they changed, so one bad
 * number does not cost the player the record.
 */
#include "game/saving/ProgressRecords.h"

#include "engine/core/Log.h"

namespace Vostrelin {

using Engine::Fields;

// Only the upper end is held: 2'000'000 becomes 1'000'000, but a negative index passes unchanged,
// because -1 stands for none in some of the fields checked with this.
int HeldToCityBounds(std::string_view field, int index) {
    if (index <= MaxCityIndex) return index;
    Engine::Log::Warning("[Progress] A stored {} of {} is out of range: {} is kept.", field, index, MaxCityIndex);
    return MaxCityIndex;
}

// A count has no value for none, so a negative one is raised: -5 becomes 0, and 2'000'000'000
// becomes 1'000'000'000.
int HeldToCountBounds(std::string_view field, int count) {
    if (count >= 0 && count <= MaxStoredCount) return count;
    const int held = std::clamp(count, 0, MaxStoredCount);
    Engine::Log::Warning("[Progress] A stored count of {} of {} is out of range: {} is kept.", field, count, held);
    return held;
}

void LevelIncomeBase::Describe(Fields& f) {
    f("levelIndex", levelIndex);
    if (f.IsReading()) levelIndex = HeldToCityBounds("city", levelIndex);
    f("baseValue", baseValue);
}

void LevelProgress::Describe(Fields& f) {
    f("isUnlocked", isUnlocked);
    f("bestDistance", bestDistance);
}

void LevelProgressEntry::Describe(Fields& f) {
    f("levelIndex", levelIndex);
    if (f.IsReading()) levelIndex = HeldToCityBounds("city", levelIndex);
    f("progress", progress);
}

void LevelCollectedRubies::Describe(Fields& f) {
    f("levelIndex", levelIndex);
    if (f.IsReading()) levelIndex = HeldToCityBounds("city", levelIndex);
    f("rubyIds", rubyIds);
}

void LevelCollectedItems::Describe(Fields& f) {
    f("levelIndex", levelIndex);
    if (f.IsReading()) levelIndex = HeldToCityBounds("city", levelIndex);
    f("itemIds", itemIds);
}

int ClampCardLevel(std::string_view trackId, int level) {
    const int clamped = std::clamp(level, 0, MaxCardLevel);
    if (clamped != level)
        Engine::Log::Warning("[Progress] A stored level {} of the card '{}' is out of range: {} is kept.", level,
                             trackId, clamped);
    return clamped;
}

void GlobalUpgradeData::Describe(Fields& f) {
    f("trackId", trackId);
    f("level", level);
    // `trackId` has been read by now, so the warning can name the card.
    if (f.IsReading()) level = ClampCardLevel(trackId, level);
}

void PigTrackLevel::Describe(Fields& f) {
    f("trackId", trackId);
    f("level", level);
    if (f.IsReading()) level = ClampCardLevel(trackId, level);
}

void PigUpgradeData::Describe(Fields& f) {
    f("pigId", pigId);
    f("trackLevels", trackLevels);
}

void CitySave::Describe(Fields& f) {
    f("levelIndex", levelIndex);
    f("coins", coins);
    f("economyLevelIndex", economyLevelIndex);
    f("trackLevels", trackLevels);
    f("incomeMultiplier", incomeMultiplier);
    if (f.IsReading()) {
        // The city is held before the coins are checked, so that their warning names the index
        // that is kept.
        levelIndex = HeldToCityBounds("city", levelIndex);
        economyLevelIndex = HeldToCityBounds("economy index", economyLevelIndex);
    }
    // Negating the whole range lets not a number in as well, since both comparisons are false for
    // it; `coins < 0 || coins > MaxBalance` would miss it. It then becomes 0, while 2e15 becomes
    // 1e15.
    if (f.IsReading() && !(coins >= 0 && coins <= MaxBalance)) {
        Engine::Log::Warning("[CitySave] The stored coins {} of city {} are out of range.", coins, levelIndex);
        coins = HeldToBalanceBounds(coins);
    }
}

void LevelTimeRecord::Describe(Fields& f) {
    f("levelIndex", levelIndex);
    if (f.IsReading()) levelIndex = HeldToCityBounds("city", levelIndex);
    f("bestMs", bestMs);
    f("submittedMs", submittedMs);
    f("lastRank", lastRank);
    f("rankCheckedAt", rankCheckedAt);
    f("stale", stale);
    f("layout", layout);
}

void PendingFoodEntry::Describe(Fields& f) {
    f("foodType", foodType);
    f("count", count);
}

void TamagotchiSaveData::Describe(Fields& f) {
    f("currentLevel", currentLevel);
    f("foodProgress", foodProgress);
    f("growEndTimeTicks", growEndTimeTicks);
    f("burgersRemaining", burgersRemaining);
    f("burgersTotal", burgersTotal);
    if (f.IsReading()) {
        burgersRemaining = HeldToCountBounds("burgers left", burgersRemaining);
        burgersTotal = HeldToCountBounds("burgers", burgersTotal);
    }
    f("currentBurgerEndTimeTicks", currentBurgerEndTimeTicks);
    f("hungerStartTimeTicks", hungerStartTimeTicks);
    f("pendingGrowReveal", pendingGrowReveal);
    f("pendingChestFoods", pendingChestFoods);
    f("currentChestFoodType", currentChestFoodType);
}

} // namespace Vostrelin
