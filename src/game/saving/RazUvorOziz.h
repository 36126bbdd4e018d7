#pragma once

#include "game/saving/ProgressRecords.h"

#include <deque>

namespace Vostrelin {

/// The player's main progress record. Features change it in place and then call `SaveController::SaveGame`.
///
/// A city (`levelIndex`) is a position in the play order. An economy index counts the cities along the player's whole
/// path and keeps growing when the list is replayed. -1 is none; times are `DateTime` ticks, 0 for none.
/// The lists whose entries are handed out by reference are deques, so adding an entry moves no other.
struct RazUvorOziz {
    // Where the player stands
    int currentLevel = 0;
    int economyLevelIndex = 0; ///< prices, income and grants are looked up by it
    bool resetCardsOnNextEntry = false;
    int cityStartGrantIndex = -1;     ///< economy index of the last start grant
    double pendingCityStartGrant = 0; ///< coins not yet claimed
    int rubyOldPriceCity = -1;        ///< see `RubyPriceCity`

    // What was reached and collected
    std::vector<LevelIncomeBase> incomeBases;
    std::vector<std::string> shownLevelIntros;
    std::deque<LevelProgressEntry> levels;
    std::vector<int> grantedChapterRewards;
    /// The chapter reward being granted, and which of its rewards, by their place in its list, are the player's
    /// already.
    int chapterRewardInGrant = -1;
    std::vector<int> chapterRewardItemsGranted;
    /// What the boxes of the reward in grant roll from, drawn as it became owed.
    int64_t chapterRewardSeed = 0;
    /// A city was completed and its box is not opened yet: set in the write that moves the player on.
    bool cityBoxOwed = false;
    /// What the owed box rolls from, drawn in the same write: a restart opens the very box that was owed.
    int64_t cityBoxSeed = 0;
    std::vector<LevelCollectedRubies> collectedRubies;
    std::vector<LevelCollectedItems> collectedBurgers;
    std::vector<GlobalUpgradeData> globalUpgradeProgress;
    std::vector<PigUpgradeData> pigUpgradeProgress;

    // Revisiting earlier cities
    std::deque<CitySave> citySaves;
    int frontierLevel = -1; ///< the furthest city while an earlier one is visited
    int frontierEconomyLevelIndex = 0;
    bool cityEntryIsSwitch = false;
    bool returnToFrontierPending = false;
    bool pendingCityChoice = false;
    int pendingCityChoiceLevel = -1; ///< -1: back to the frontier
    bool lastCityPassed = false;
    int advanceHeldCity = -1; ///< completed while the next city was not downloaded
    std::deque<LevelTimeRecord> levelTimes;

    // Migrations
    std::vector<std::string> appliedPigMigrations;
    std::vector<int> cityKeys; ///< the order of cities that this record's positions refer to
    int legacyCity = -1;       ///< is finished on the old physics and economy

    // Pet and skins
    TamagotchiSaveData tamagotchi;
    std::string selectedSkinId;
    std::vector<std::string> unlockedSkinIds;

    // Counters and one-time flags
    int64_t installDateTicks = 0;
    bool hasSeenSlingshotHint = false;
    std::vector<std::string> completedTutorials;
    std::vector<std::string> usedTutorialButtons;
    int totalFlights = 0;
    double flightPayOwed = 0;               ///< the last flight's coins, not yet paid by its results
    bool flightPayOwedInTournament = false; ///< and that flight earned into the tournament's wallet
    int level2Flights = 0;                  ///< flights in the second city
    int attemptsOnLevel = 0;
    int attemptsWithNitroUse = 0;
    int attemptsWithDoubleRv = 0;
    double piggyBankThreshold = 0; ///< only kept in the stored form
    bool starterCoinsGranted = false;
    bool firstMapLevelUpHintShown = false;
    bool raceNewModePromoShown = false;
    bool facebookRegistrationSent = false;
    bool metaMilestonesBaselined = false;
    int metaFurthestCityCompleted = 0;
    int metaCityMilestoneSent = 0;
    int metaFlightMilestoneSent = 0;
    int diceRollCount = 0;

    // Rewarded videos
    int rvUpgradesUsed = 0; ///< in the current restore window
    int64_t rvNextRestoreTicks = 0;
    int64_t upgradeCoinsRvLastShownTicks = 0;
    int upgradeCoinsRvLastShownFlights = 0;
    int upgradeCoinsRvLastShownLevel = 0;
    int64_t upgradeCoinsRvFreezeStartedTicks = 0;
    int rvMinigameMissesInRow = 0;

    void Describe(Engine::Fields& f);

    /// The stored base when it is positive, else `fallback`.
    float GetIncomeBase(int levelIndex, float fallback) const;
    void SetIncomeBase(int levelIndex, float value);

    /// Adds the entry when there is none; only the first city starts unlocked.
    LevelProgress& GetLevelProgress(int levelIndex);
    void SetLevelProgress(int levelIndex, LevelProgress progress);

    bool IsLevelIntroShown(const std::string& levelKey) const;
    void MarkLevelIntroShown(const std::string& levelKey);
    void ResetLevelIntro(const std::string& levelKey);

    bool IsChapterRewardGranted(int chapterIndex) const;
    /// Makes the reward of `key` the one in grant, with nothing of it paid yet and its boxes rolling from `seed`,
    /// unless it is already.
    void BeginChapterRewardGrant(int key, int64_t seed);
    /// Also ends its grant, when it is the one in progress.
    void MarkChapterRewardGranted(int chapterIndex);

    bool IsRubyCollected(int levelIndex, int rubyId) const;
    void MarkRubyCollected(int levelIndex, int rubyId);
    bool IsBurgerCollected(int levelIndex, int burgerId) const;
    void MarkBurgerCollected(int levelIndex, int burgerId);
    void ResetCollectedItems(int levelIndex);

    CitySave* FindCitySave(int levelIndex);
    const CitySave* FindCitySave(int levelIndex) const;
    CitySave& GetOrAddCitySave(int levelIndex);
    LevelTimeRecord* FindLevelTime(int levelIndex);
    const LevelTimeRecord* FindLevelTime(int levelIndex) const;
    LevelTimeRecord& GetOrAddLevelTime(int levelIndex);

    void ClearPendingCityChoice();
    bool HasPendingCityChoice() const { return pendingCityChoice; }

    /// The economy index whose ruby prices apply, or -1 for the old price.
    int RubyPriceCity() const;
    bool IsVisitingCity() const { return frontierLevel >= 0; }
    bool IsAdvanceHeld() const;
    /// The furthest city, whether or not an earlier one is being visited.
    int ProgressLevel() const { return IsVisitingCity() ? frontierLevel : currentLevel; }
};

} // namespace Vostrelin
