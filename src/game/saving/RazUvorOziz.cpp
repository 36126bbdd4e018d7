/*
 * Stores the main progress record, repairs its numbers after reading, and answers the questions
 * that depend on more than one of its fields. `Describe` visits the fields first and then holds
 * damaged values to their ranges, so the other methods work on a record that has been through
 * those checks. Per-city data lies in lists searched by `levelIndex`: queries look an entry up
 * without adding one, and the methods that mark or set something create it when needed. Changes
 * stay in memory here; writing them to the store is up to the caller.
 */
#include "game/saving/RazUvorOziz.h"

#include "engine/core/Log.h"
#include "game/common/Collections.h"

namespace Vostrelin {
namespace {

using Engine::Fields;

// `Entries` is deduced together with its constness, so a const list gives a pointer to const and
// the const and non-const methods can share this. A null result means that the city has no entry.
template <class Entries>
auto* Find(Entries& entries, int levelIndex) {
    return FindBy(entries, levelIndex, &Entries::value_type::levelIndex);
}

// May add to the list, so the const queries use `Find` instead. In a vector, such as the income
// bases, rubies or burgers, a later addition can move the entry, so the reference must not be
// kept.
template <class Entries>
auto& FindOrAdd(Entries& entries, int levelIndex) {
    return FindOrAddBy(entries, levelIndex, &Entries::value_type::levelIndex);
}

/// A damaged record's city positions and economy indices beyond `MaxCityIndex` are held to it.
void HoldCityIndices(RazUvorOziz& data) {
    // Negative values are left alone, so that -1 goes on meaning none; `Describe` handles a
    // negative `currentLevel` by itself.
    for (int* city : {&data.currentLevel, &data.frontierLevel, &data.pendingCityChoiceLevel, &data.advanceHeldCity,
                      &data.legacyCity, &data.upgradeCoinsRvLastShownLevel})
        *city = HeldToCityBounds("city", *city);
    for (int* index :
         {&data.economyLevelIndex, &data.cityStartGrantIndex, &data.rubyOldPriceCity, &data.frontierEconomyLevelIndex})
        *index = HeldToCityBounds("economy index", *index);
}

/// The counts that play adds to, one at a time.
void HoldCounts(RazUvorOziz& data) {
    // Each pointer leads back into the record, so the assignment below repairs the field itself;
    // the name beside it is only for the log.
    for (auto [name, count] : {std::pair{"flights", &data.totalFlights},
                               {"flights in the second city", &data.level2Flights},
                               {"attempts", &data.attemptsOnLevel},
                               {"attempts with nitro", &data.attemptsWithNitroUse},
                               {"attempts with a doubled video", &data.attemptsWithDoubleRv},
                               {"dice rolls", &data.diceRollCount},
                               {"video upgrades", &data.rvUpgradesUsed},
                               {"missed minigames", &data.rvMinigameMissesInRow}})
        *count = HeldToCountBounds(name, *count);
}

} // namespace

// One list of fields serves both reading and writing: a new field needs a line here, or it is
// neither stored nor restored. The checks at the end run only on reading.
void RazUvorOziz::Describe(Fields& f) {
    f("currentLevel", currentLevel);
    f("economyLevelIndex", economyLevelIndex);
    f("resetCardsOnNextEntry", resetCardsOnNextEntry);
    f("cityStartGrantIndex", cityStartGrantIndex);
    f("pendingCityStartGrant", pendingCityStartGrant);
    f("rubyOldPriceCity", rubyOldPriceCity);
    f("incomeBases", incomeBases);
    f("shownLevelIntros", shownLevelIntros);
    f("levels", levels);
    f("grantedChapterRewards", grantedChapterRewards);
    f("chapterRewardInGrant", chapterRewardInGrant);
    f("chapterRewardItemsGranted", chapterRewardItemsGranted);
    f("chapterRewardSeed", chapterRewardSeed);
    f("cityBoxOwed", cityBoxOwed);
    f("cityBoxSeed", cityBoxSeed);
    f("collectedRubies", collectedRubies);
    f("collectedBurgers", collectedBurgers);
    f("globalUpgradeProgress", globalUpgradeProgress);
    f("pigUpgradeProgress", pigUpgradeProgress);
    f("citySaves", citySaves);
    f("frontierLevel", frontierLevel);
    f("frontierEconomyLevelIndex", frontierEconomyLevelIndex);
    f("cityEntryIsSwitch", cityEntryIsSwitch);
    f("returnToFrontierPending", returnToFrontierPending);
    f("pendingCityChoice", pendingCityChoice);
    f("pendingCityChoiceLevel", pendingCityChoiceLevel);
    f("lastCityPassed", lastCityPassed);
    f("advanceHeldCity", advanceHeldCity);
    f("levelTimes", levelTimes);
    f("appliedPigMigrations", appliedPigMigrations);
    f("cityKeys", cityKeys);
    f("legacyCity", legacyCity);
    f("tamagotchi", tamagotchi);
    f("selectedSkinId", selectedSkinId);
    f("unlockedSkinIds", unlockedSkinIds);
    f("installDateTicks", installDateTicks);
    f("hasSeenSlingshotHint", hasSeenSlingshotHint);
    f("completedTutorials", completedTutorials);
    f("usedTutorialButtons", usedTutorialButtons);
    f("totalFlights", totalFlights);
    f("flightPayOwed", flightPayOwed);
    f("flightPayOwedInTournament", flightPayOwedInTournament);
    f("level2Flights", level2Flights);
    f("attemptsOnLevel", attemptsOnLevel);
    f("attemptsWithNitroUse", attemptsWithNitroUse);
    f("attemptsWithDoubleRv", attemptsWithDoubleRv);
    f("piggyBankThreshold", piggyBankThreshold);
    f("starterCoinsGranted", starterCoinsGranted);
    f("firstMapLevelUpHintShown", firstMapLevelUpHintShown);
    f("raceNewModePromoShown", raceNewModePromoShown);
    f("facebookRegistrationSent", facebookRegistrationSent);
    f("metaMilestonesBaselined", metaMilestonesBaselined);
    f("metaFurthestCityCompleted", metaFurthestCityCompleted);
    f("metaCityMilestoneSent", metaCityMilestoneSent);
    f("metaFlightMilestoneSent", metaFlightMilestoneSent);
    f("diceRollCount", diceRollCount);
    f("rvUpgradesUsed", rvUpgradesUsed);
    f("rvNextRestoreTicks", rvNextRestoreTicks);
    f("upgradeCoinsRvLastShownTicks", upgradeCoinsRvLastShownTicks);
    f("upgradeCoinsRvLastShownFlights", upgradeCoinsRvLastShownFlights);
    f("upgradeCoinsRvLastShownLevel", upgradeCoinsRvLastShownLevel);
    f("upgradeCoinsRvFreezeStartedTicks", upgradeCoinsRvFreezeStartedTicks);
    f("rvMinigameMissesInRow", rvMinigameMissesInRow);
    // The negated range also catches not a number, which would pass a plain test for too small or
    // too large; it becomes 0 coins.
    if (f.IsReading() && !(pendingCityStartGrant >= 0 && pendingCityStartGrant <= MaxBalance)) {
        Engine::Log::Warning("[Progress] A stored start grant of {} coins is out of range.", pendingCityStartGrant);
        pendingCityStartGrant = HeldToBalanceBounds(pendingCityStartGrant);
    }
    if (f.IsReading()) HoldCityIndices(*this);
    if (f.IsReading()) HoldCounts(*this);
    // How far past the list of cities it points is known where the list is.
    if (f.IsReading() && currentLevel < 0) {
        // Unlike `frontierLevel`, this position has no value for none, so -1 becomes 0 too. A
        // value that is too large was already cut to `MaxCityIndex` above.
        Engine::Log::Warning("[Progress] A stored city {} is out of range: the first is taken.", currentLevel);
        currentLevel = 0;
    }
}

float RazUvorOziz::GetIncomeBase(int levelIndex, float fallback) const {
    const LevelIncomeBase* entry = Find(incomeBases, levelIndex);
    // A base of 0, the default of an entry, counts as not set, and so does not a number, because
    // it is not greater than 0.
    return entry && entry->baseValue > 0 ? entry->baseValue : fallback;
}

void RazUvorOziz::SetIncomeBase(int levelIndex, float value) {
    FindOrAdd(incomeBases, levelIndex).baseValue = value;
}

LevelProgress& RazUvorOziz::GetLevelProgress(int levelIndex) {
    if (LevelProgressEntry* entry = Find(levels, levelIndex)) return entry->progress;
    // The new entry goes into a deque, so references handed out earlier for other cities stay
    // valid. City 0 comes out unlocked, city 3 locked, both with a best distance of 0.
    return levels.emplace_back(LevelProgressEntry{levelIndex, {.isUnlocked = levelIndex == 0}}).progress;
}

void RazUvorOziz::SetLevelProgress(int levelIndex, LevelProgress progress) {
    // Replaces the whole progress, the unlocked flag included, so a caller that changes one value
    // must pass the other along.
    GetLevelProgress(levelIndex) = progress;
}

bool RazUvorOziz::IsLevelIntroShown(const std::string& levelKey) const {
    // An empty key is never reported as shown, and `MarkLevelIntroShown` does not store one, so
    // the two agree.
    return !levelKey.empty() && Contains(shownLevelIntros, levelKey);
}

void RazUvorOziz::MarkLevelIntroShown(const std::string& levelKey) {
    if (!levelKey.empty()) AddDistinct(shownLevelIntros, levelKey);
}

void RazUvorOziz::ResetLevelIntro(const std::string& levelKey) {
    RemoveFirst(shownLevelIntros, levelKey);
}

bool RazUvorOziz::IsChapterRewardGranted(int chapterIndex) const {
    return Contains(grantedChapterRewards, chapterIndex);
}

void RazUvorOziz::BeginChapterRewardGrant(int key, int64_t seed) {
    // Beginning the same grant again must keep its paid items and its seed, or a grant resumed
    // halfway would pay twice and roll other boxes. With key 4 in grant and places 0 and 1 paid, a
    // second call for 4 changes nothing, whatever seed it brings; a call for 5 starts an empty
    // list with the new seed.
    if (chapterRewardInGrant == key) return;
    chapterRewardInGrant = key;
    chapterRewardItemsGranted.clear();
    chapterRewardSeed = seed;
}

void RazUvorOziz::MarkChapterRewardGranted(int chapterIndex) {
    AddDistinct(grantedChapterRewards, chapterIndex);
    // Marking another chapter leaves the grant in progress as it is. When it is the same one, -1
    // frees the slot, so the next `BeginChapterRewardGrant` sets a seed of its own; the old seed
    // may stay until then.
    if (chapterRewardInGrant != chapterIndex) return;
    chapterRewardInGrant = -1;
    chapterRewardItemsGranted.clear();
}

bool RazUvorOziz::IsRubyCollected(int levelIndex, int rubyId) const {
    const LevelCollectedRubies* entry = Find(collectedRubies, levelIndex);
    // A city without an entry has collected nothing, and asking does not create one.
    return entry && Contains(entry->rubyIds, rubyId);
}

void RazUvorOziz::MarkRubyCollected(int levelIndex, int rubyId) {
    AddDistinct(FindOrAdd(collectedRubies, levelIndex).rubyIds, rubyId);
}

bool RazUvorOziz::IsBurgerCollected(int levelIndex, int burgerId) const {
    const LevelCollectedItems* entry = Find(collectedBurgers, levelIndex);
    return entry && Contains(entry->itemIds, burgerId);
}

void RazUvorOziz::MarkBurgerCollected(int levelIndex, int burgerId) {
    AddDistinct(FindOrAdd(collectedBurgers, levelIndex).itemIds, burgerId);
}

void RazUvorOziz::ResetCollectedItems(int levelIndex) {
    // The lambda is generic because the two lists hold different types. Whole entries go, so the
    // city is as if nothing had been collected there, and other cities keep theirs.
    const auto inCity = [levelIndex](const auto& entry) { return entry.levelIndex == levelIndex; };
    std::erase_if(collectedRubies, inCity);
    std::erase_if(collectedBurgers, inCity);
}

// Null tells that the city was never saved; use this rather than `GetOrAddCitySave` to find out,
// since that one adds the save.
CitySave* RazUvorOziz::FindCitySave(int levelIndex) {
    return Find(citySaves, levelIndex);
}
const CitySave* RazUvorOziz::FindCitySave(int levelIndex) const {
    return Find(citySaves, levelIndex);
}
CitySave& RazUvorOziz::GetOrAddCitySave(int levelIndex) {
    return FindOrAdd(citySaves, levelIndex);
}

LevelTimeRecord* RazUvorOziz::FindLevelTime(int levelIndex) {
    return Find(levelTimes, levelIndex);
}
const LevelTimeRecord* RazUvorOziz::FindLevelTime(int levelIndex) const {
    return Find(levelTimes, levelIndex);
}
// The records lie in a deque, so this reference survives the adding of other cities' times.
LevelTimeRecord& RazUvorOziz::GetOrAddLevelTime(int levelIndex) {
    return FindOrAdd(levelTimes, levelIndex);
}

void RazUvorOziz::ClearPendingCityChoice() {
    // Both fields go back together. The level alone cannot tell that nothing is pending, because
    // -1 there also means a return to the frontier.
    pendingCityChoice = false;
    pendingCityChoiceLevel = -1;
}

int RazUvorOziz::RubyPriceCity() const {
    // The old price holds only while the player is still at the economy index noted in
    // `rubyOldPriceCity`. With 5 noted, index 5 gives -1 and index 6 gives 6. When nothing is
    // noted, the answer is -1 at any index.
    return rubyOldPriceCity < 0 || rubyOldPriceCity == economyLevelIndex ? -1 : economyLevelIndex;
}

bool RazUvorOziz::IsAdvanceHeld() const {
    // Comparing with `currentLevel` makes a leftover value harmless: with 3 held, the answer is
    // true in city 3 and false once the player stands in city 4. During a visit to an earlier city
    // it is false as well.
    return advanceHeldCity >= 0 && advanceHeldCity == currentLevel && !IsVisitingCity();
}

} // namespace Vostrelin
