#pragma once

#include "engine/json/Fields.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// The records nested in `RazUvorOziz`. Their field names and order are the stored form.
namespace Vostrelin {

struct LevelIncomeBase {
    int levelIndex = 0; ///< an economy index
    float baseValue = 0;

    void Describe(Engine::Fields& f);
};

struct LevelProgress {
    bool isUnlocked = false;
    float bestDistance = 0; ///< metres

    void Describe(Engine::Fields& f);
};

struct LevelProgressEntry {
    int levelIndex = 0;
    LevelProgress progress;

    void Describe(Engine::Fields& f);
};

struct LevelCollectedRubies {
    int levelIndex = 0;
    std::vector<int> rubyIds;

    void Describe(Engine::Fields& f);
};

struct LevelCollectedItems {
    int levelIndex = 0;
    std::vector<int> itemIds;

    void Describe(Engine::Fields& f);
};

/// No balance is negative or above this; one beyond it comes from a damaged record.
constexpr double MaxBalance = 1e15;
/// Within 0 to `MaxBalance`; not a number would pass every price check, so it counts as nothing.
inline double HeldToBalanceBounds(double balance) {
    return std::isnan(balance) ? 0 : std::clamp(balance, 0.0, MaxBalance);
}

/// No list of cities, however often it is replayed, reaches this position or economy index; one beyond it comes from a
/// damaged record, and would overflow the first step to a next city.
constexpr int MaxCityIndex = 1'000'000;
/// At most `MaxCityIndex`; one beyond it is logged. A position past the list is repaired where the list is known.
int HeldToCityBounds(std::string_view field, int index);

/// No player counts this many flights, attempts, rolls, sessions, battles, boxes or purchases, which grow by one at a
/// time; a stored count beyond it, or below nought, comes from a damaged record, and would overflow at its next step.
constexpr int MaxStoredCount = 1'000'000'000;
/// Within 0 to `MaxStoredCount`; a count beyond them is logged.
int HeldToCountBounds(std::string_view field, int count);

/// No card climbs this far: its price passes any balance long before. A stored level beyond it, or below 0, is damage.
constexpr int MaxCardLevel = 10'000;
/// Within 0 to `MaxCardLevel`; a stored level beyond it is logged.
int ClampCardLevel(std::string_view trackId, int level);

/// The level of an upgrade track that all pigs share.
struct GlobalUpgradeData {
    std::string trackId;
    int level = 0;

    void Describe(Engine::Fields& f);
};

struct PigTrackLevel {
    std::string trackId;
    int level = 0;

    void Describe(Engine::Fields& f);
};

struct PigUpgradeData {
    std::string pigId;
    std::vector<PigTrackLevel> trackLevels;

    void Describe(Engine::Fields& f);
};

/// The economy of a city as it was left, restored when the city is played again.
struct CitySave {
    int levelIndex = 0;
    double coins = 0;
    int economyLevelIndex = 0;
    std::vector<PigTrackLevel> trackLevels;
    float incomeMultiplier = 0;

    void Describe(Engine::Fields& f);
};

/// A city's best flight time and its place on the leaderboard.
struct LevelTimeRecord {
    int levelIndex = 0;
    int bestMs = 0;            ///< 0: none
    int submittedMs = 0;       ///< the last time that the backend accepted
    int lastRank = 0;          ///< negative: beyond the board; 0: unknown
    int64_t rankCheckedAt = 0; ///< Unix seconds
    bool stale = false;        ///< the backend refused the layout
    std::string layout;        ///< the course that `bestMs` was flown on

    void Describe(Engine::Fields& f);
};

struct PendingFoodEntry {
    int foodType = 0;
    int count = 0;

    void Describe(Engine::Fields& f);
};

/// The pet.
struct TamagotchiSaveData {
    int currentLevel = 0;
    uint64_t foodProgress = 0; ///< food points since the last level-up
    int64_t growEndTimeTicks = 0;
    int burgersRemaining = 0; ///< including the one being digested
    int burgersTotal = 0;
    int64_t currentBurgerEndTimeTicks = 0;
    int64_t hungerStartTimeTicks = 0;
    bool pendingGrowReveal = false;
    std::vector<PendingFoodEntry> pendingChestFoods;
    int currentChestFoodType = 0;

    void Describe(Engine::Fields& f);
};

} // namespace Vostrelin
