/*
 * Gives each city its own coins, cards and income, and settles the coins that a city starts with.
 * Snapshots copy the live values into a city's save; `PrepareForLoad` brings the economy index and
 * the chapter's income up to date, and `Enter` then applies cards, income and balance for that
 * index. The reset and switch flags in the record tell `Enter` what kind of load it is, and it
 * clears them. Start grants and owed flight pay are noted in the record and paid later.
 */
#include "game/levels/progress/CityWallets.h"

#include "engine/platform/Preferences.h"
#include "game/common/TournamentMode.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/saving/SaveController.h"

namespace Vostrelin {

void CityWallets::Snapshot(int loadedLevelIndex) {
    RazUvorOziz& data = _save.GameData();
    // The live coins and cards belong to the loaded city. Once the record has moved from city 4 to
    // city 5, saving would file city 4's wallet under city 5, so the snapshot has to come before
    // the move.
    if (CityEntry::LoadedCityIsCurrent(data, loadedLevelIndex)) {
        CitySave& city = data.GetOrAddCitySave(loadedLevelIndex);
        city.coins = _currency.GetBalance(Currency::Coins);
        city.economyLevelIndex = data.economyLevelIndex;
        city.trackLevels = _upgrades.GetPigLevels();
        city.incomeMultiplier = _economy.GetIncomeMultiplier(_upgrades.GetIncomeLevel());
    } else if (loadedLevelIndex >= 0) {
        Log::Info("[CitySave] city {} is loaded but the save is on {}: not saved again.", loadedLevelIndex,
                  data.currentLevel);
    }
}

void CityWallets::SnapshotVisitedCityAtStart(int loadedLevelIndex) {
    RazUvorOziz& data = _save.GameData();
    // While an entry waits, the live coins are still those of the city that was left.
    if (!CityEntry::NeedsStartSnapshot(data, loadedLevelIndex) || data.resetCardsOnNextEntry) return;
    // Must be asked before the next line, which creates the save. An existing save keeps its
    // economy index, and its cards and income are not touched either; only the coins are
    // refreshed.
    const bool isNew = !data.FindCitySave(data.currentLevel);
    CitySave& city = data.GetOrAddCitySave(data.currentLevel);
    if (isNew) city.economyLevelIndex = data.economyLevelIndex;
    city.coins = _currency.GetBalance(Currency::Coins);
    Log::Info("[CitySave] city {} saved at start before the pending pick: {} coins.", data.currentLevel, city.coins);
}

void CityWallets::PrepareForLoad(int levelIndex) {
    RazUvorOziz& data = _save.GameData();
    // The index never lags behind the city: index 2 in city 5 becomes 5, while index 13 in city 3
    // stays.
    data.economyLevelIndex = std::max(data.economyLevelIndex, levelIndex);
    // Set once, while still negative, and after the index above has been raised.
    if (data.rubyOldPriceCity < 0) data.rubyOldPriceCity = data.economyLevelIndex;

    const bool opensChapter = _database.FirstLevelOfChapter(_database.ChapterOfLevel(levelIndex)) == levelIndex;
    // Only a new entry starts the chapter's income over; reloading its first city keeps the base.
    if (data.resetCardsOnNextEntry && opensChapter)
        data.SetIncomeBase(data.economyLevelIndex,
                           EconomyService::GetBaselineIncomeBaseForLevel(data.economyLevelIndex));
}

void CityWallets::Enter(const LevelIdentity& level) {
    RazUvorOziz& data = _save.GameData();
    std::optional<CityEntryAction> entry;
    if (data.resetCardsOnNextEntry && level.tournament) {
        // A tournament has no city save, so `entry` stays empty and only the per-level upgrades
        // are reset.
        _upgrades.ResetPerLevelUpgrades();
    } else if (data.resetCardsOnNextEntry) {
        entry = CityEntry::Decide(data, level.index, true);
        EnterCity(level.index, *entry);
    }
    data.resetCardsOnNextEntry = false;
    ApplyCityStartBalance(entry);
    // Cleared last, because both the entry decision and the start balance read it.
    data.cityEntryIsSwitch = false;
}

void CityWallets::EnterCity(int levelIndex, CityEntryAction entry) {
    RazUvorOziz& data = _save.GameData();
    const std::vector<PigTrackLevel> cards = CityEntry::CardLevels(data, levelIndex, entry);

    // Whatever its own income card says, the city pays the best rate reached in its chapter.
    const float chapterIncome = CityEntry::WorldIncomeMultiplier(
        data, _database.ChapterOfLevel(levelIndex), [this](int city) { return _database.ChapterOfLevel(city); },
        EconomyService::GetBaselineIncomeBaseForLevel(0));
    // The base is worked out backwards from the chapter's rate and the step of this city's own
    // income card. It goes into the record and the running economy alike, so that the two agree.
    const float incomeBase = _economy.IncomeBaseFor(chapterIncome, IncomeStepOf(cards));
    data.SetIncomeBase(data.economyLevelIndex, incomeBase);
    _economy.SetIncomeBase(incomeBase);
    // An empty list, as on a first entry, leaves the city without bought cards.
    _upgrades.SetPigLevels(cards);

    const CitySave* city = entry == CityEntryAction::RestoreSave ? data.FindCitySave(levelIndex) : nullptr;
    if (!city) return;
    _currency.SetBalance(Currency::Coins, city->coins);
    // Marks the start as settled for this index, so a later reload does not wipe the restored
    // coins.
    data.cityStartGrantIndex = data.economyLevelIndex;
    Log::Info("[CitySave] restored city {}: {:.0f} coins, {} cards.", levelIndex, city->coins, cards.size());
}

int CityWallets::IncomeStepOf(const std::vector<PigTrackLevel>& cards) const {
    const UpgradeTrackConfig* income = _upgrades.GetTrackByCategory(UpgradeCategory::Income);
    const auto card = income ? std::ranges::find(cards, income->trackName, &PigTrackLevel::trackId) : cards.end();
    // No income track, or no card for it, counts as step 0.
    return card == cards.end() ? 0 : card->level;
}

void CityWallets::ApplyCityStartBalance(std::optional<CityEntryAction> entry) {
    RazUvorOziz& data = _save.GameData();
    const CityStartBalance balance = CityEntry::StartBalance(data, entry);
    if (balance == CityStartBalance::Untouched) return;
    // The mark is set before the cases are told apart, so the next plain load at the same index
    // gives no second grant.
    const int economyLevel = data.cityStartGrantIndex = data.economyLevelIndex;

    if (balance == CityStartBalance::MarkGranted) {
        Log::Info("[CityStart] init at economyLevel={} — balance untouched.", economyLevel);
    } else if (balance == CityStartBalance::FirstCity) {
        data.pendingCityStartGrant = 0;
    } else if (balance == CityStartBalance::StarterCoins) {
        // An unclaimed grant of the city left behind must not be paid out on top of the starter
        // coins.
        data.pendingCityStartGrant = 0;
        const double wiped = WipeCoins();
        const auto starter = static_cast<double>(_economy.StarterCoins());
        if (starter > 0) _currency.Add(Currency::Coins, starter, false, CurrencySource::CityStartGrant);
        Log::Info("[CityStart] switch to the first city without a save: wiped {:.0f} coins, starter balance {:.0f}.",
                  wiped, starter);
    } else {
        const double wiped = WipeCoins();
        const int upgrades = _economy.CityStartUpgradeGrants();
        // The grant is only noted here; the coins stay at zero until it is claimed.
        data.pendingCityStartGrant = _economy.GetSequentialUpgradesCost(economyLevel, upgrades);
        Log::Info(
            "[CityStart] economyLevel={}: wiped {:.0f} coins, pending grant {:.0f} (covers {} sequential upgrades).",
            economyLevel, wiped, data.pendingCityStartGrant, upgrades);
    }
}

double CityWallets::WipeCoins() {
    const double coins = _currency.GetBalance(Currency::Coins);
    if (coins > 0) _currency.TrySpend(Currency::Coins, coins, CurrencySource::CityStartGrant);
    // This is the balance before the wipe, which the callers log.
    return coins;
}

void CityWallets::MarkStartGrantClaimed() {
    // A zero grant is what stops `ClaimStartGrant` from paying a second time.
    _save.GameData().pendingCityStartGrant = 0;
    _save.SaveGame();
}

void CityWallets::ClaimStartGrant() {
    const double grant = _save.GameData().pendingCityStartGrant;
    if (grant <= 0) return;
    // The coins and the cleared grant are committed as one batch, so that the payment does not go
    // without its mark.
    Preferences::Batch batch;
    _currency.Add(Currency::Coins, grant, false, CurrencySource::CityStartGrant);
    MarkStartGrantClaimed();
    batch.Commit();
    Log::Info("[CityStart] direct fallback grant {:.0f} coins.", grant);
}

void CityWallets::PayOwedFlight() {
    RazUvorOziz& data = _save.GameData();
    const double owed = data.flightPayOwed;
    const bool tournament = data.flightPayOwedInTournament;
    // A tournament mark with nothing owed still goes on, so that the mark is cleared and saved.
    if (owed <= 0 && !tournament) return;
    Preferences::Batch batch;
    // The tournament's wallet is parked at every start, and the pay goes to it there.
    if (owed > 0) _tournament.PayIntoWallet(tournament, owed, CurrencySource::LevelReward);
    data.flightPayOwed = 0;
    data.flightPayOwedInTournament = false;
    _save.SaveGame();
    batch.Commit();
    Log::Info("[CityStart] paid {:.0f} coins of a{} flight whose results were cut short.", owed,
              tournament ? " tournament" : "");
}

} // namespace Vostrelin
