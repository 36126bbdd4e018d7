/*
 * Moves the progress record on after a completed city, and repairs records that no longer fit the
 * list of cities. Leaving a city asks for a teleport first, then checks for the last city, then
 * for a target that cannot be played offline; only after that are the target unlocked, its economy
 * index chosen and the current level changed. Both ways of staying leave a mark in the record and
 * return false. A hold also arms a message, which is handed out separately.
 */
#include "game/levels/progress/CityAdvance.h"

#include "game/analytics/AnalyticsService.h"
#include "game/device/connectivity/OfflineBlocker.h"
#include "game/device/connectivity/OfflinePlay.h"
#include "game/economy/EconomyService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/loading/LevelDownloadCheck.h"
#include "game/levels/progress/CityEntry.h"
#include "game/levels/progress/OldCircleTeleportService.h"
#include "game/saving/SaveController.h"

namespace Vostrelin {
namespace {

constexpr double HoldMessageDelaySeconds = 2.5;

} // namespace

bool CityAdvance::LeaveCompletedCity(int city) {
    RazUvorOziz& data = _save.GameData();
    const std::optional<int> teleport = _teleport.TargetAfter(data, city);
    // A teleport comes before the end of the list, so even the last city can be left by one. With
    // 10 cities and no teleport, city 9 stops here.
    if (!teleport && CityEntry::IsLastCity(city, _database.LevelCount())) {
        data.lastCityPassed = true;
        Log::Info("[LastCity] City {} is the last one: the player stays on it.", city);
        return false;
    }
    const int target = teleport.value_or(city + 1);
    if (HoldsAdvance(target)) {
        // Nothing is unlocked and the current level stays, so the same city can be left again
        // later.
        data.advanceHeldCity = city;
        _holdMessagePending = true;
        Log::Info("[OfflineHold] City {} is done, the next one is not downloaded: the player stays on it.", city);
        return false;
    }

    data.advanceHeldCity = -1;
    data.lastCityPassed = false;
    if (teleport) {
        Teleport(city, target);
    } else {
        UnlockLevel(target);
        // A city with a save takes its own economy index back instead of the next one. The switch
        // flag is needed as well: without it, `CityEntry::Decide` would ignore the save and treat
        // this as a first entry.
        if (CityEntry::AdvanceRestoresSave(data, target)) {
            data.economyLevelIndex = data.FindCitySave(target)->economyLevelIndex;
            data.cityEntryIsSwitch = true;
            Log::Info("[CitySave] city {} reached again: its save is restored.", target);
        } else {
            StartNewEconomy(data.economyLevelIndex + 1, city);
        }
    }
    // `CityWallets::Enter` reads this on the next load to swap cards and coins, then clears it.
    data.resetCardsOnNextEntry = true;
    data.currentLevel = target;
    return true;
}

void CityAdvance::Teleport(int from, int to) {
    const int oldIndex = _save.GameData().economyLevelIndex;
    // Only the economy index is aligned to the target; the income base is still worked out from
    // the city that was completed.
    const int newIndex = OldCircleTeleport::AlignEconomyIndex(oldIndex, to, _database.LevelCount());
    Log::Info("[OldCircle] City {} done on a later circle of the old list: on to city {}, economy index {} -> {}.",
              from, to, oldIndex, newIndex);
    namespace Params = AnalyticsConstants::Properties::Gameplay;
    _analytics.TrySendEvent(AnalyticsConstants::Events::Gameplay::CityTeleported,
                            {{Params::FromLevelName, _database.DisplayNameOf(from)},
                             {Params::FromLevelIndex, from},
                             {Params::ToLevelName, _database.DisplayNameOf(to)},
                             {Params::ToLevelIndex, to}});
    UnlockLevel(to);
    StartNewEconomy(newIndex, from);
}

void CityAdvance::StartNewEconomy(int economyIndex, int completedCity) {
    RazUvorOziz& data = _save.GameData();
    data.economyLevelIndex = economyIndex;
    data.SetIncomeBase(economyIndex, ResolveIncomeBaseForNextLevel(completedCity));
}

/// Within a chapter, the income goes on from where the completed city's ended; a new chapter starts from the baseline.
float CityAdvance::ResolveIncomeBaseForNextLevel(int completedCity) const {
    // Reads the live income level, which still belongs to the completed city, so this has to run
    // before the next entry replaces the cards. A completed city with a negative chapter carries
    // nothing over.
    if (CityEntry::CarriesIncomeBase(_database.ChapterOfLevel(completedCity),
                                     _database.ChapterOfLevel(completedCity + 1)))
        return _economy.ComputeNextLevelBase(_upgrades.GetIncomeLevel());
    return EconomyService::GetBaselineIncomeBaseForLevel(0);
}

void CityAdvance::UnlockLevel(int levelIndex) {
    // Stops before the lookup, so that no progress is touched for a city outside the list.
    if (levelIndex >= _database.LevelCount()) {
        Log::Info("No more levels to unlock!");
        return;
    }
    _save.GameData().GetLevelProgress(levelIndex).isUnlocked = true;
    Log::Info("Unlocked level {}", levelIndex);
}

int CityAdvance::AdvanceTarget(int city) const {
    // Has no check for the last city, so the result can lie one past the list; `HoldsAdvance`
    // copes with such an index.
    return _teleport.TargetAfter(_save.GameData(), city).value_or(city + 1);
}

bool CityAdvance::HoldsAdvance(int target) const {
    if (!_offlineBlocker.PlaysOffline()) return false;
    // The order matters: the list may be indexed only once the level is known to exist.
    return !_database.HasLevel(target) || !_downloads.IsDownloaded(_database.Levels()[target]);
}

void CityAdvance::ShowPendingHoldMessage() {
    // The exchange clears the mark while reading it, so a second call shows nothing.
    if (std::exchange(_holdMessagePending, false)) ShowHoldMessageAsync().Forget();
}

Task<> CityAdvance::ShowHoldMessageAsync() {
    co_await DelayRealtime(HoldMessageDelaySeconds);
    if (_offlinePlay) _offlinePlay->ShowDownloadNeeded();
}

// The two steps exclude each other by the visit state: the first handles a player who is not
// visiting, the second one who is.
void CityAdvance::RepairLastCity() {
    StayOnLastCityOfOldAdvance();
    MoveFrontierPastPassedLastCity();
}

void CityAdvance::StayOnLastCityOfOldAdvance() {
    RazUvorOziz& data = _save.GameData();
    const int lastCity = _database.LevelCount() - 1;
    if (lastCity < 0 || data.IsVisitingCity() || data.currentLevel <= lastCity) return;
    // Only a player who reached the last city stood past it; anything else is a damaged record, for `SettleCity`.
    const auto last = std::ranges::find(data.levels, lastCity, &LevelProgressEntry::levelIndex);
    if (last == data.levels.end() || !last->progress.isUnlocked) return;
    Log::Info("[LastCity] The save stood past the last city ({}): back on city {}, passed.", data.currentLevel,
              lastCity);
    // With 10 cities, a record on city 10 with economy index 10 becomes city 9 with index 9, which
    // takes back the step that an advance adds. Clearing the reset keeps the cards, as the player
    // returns to a city already played.
    data.resetCardsOnNextEntry = false;
    data.lastCityPassed = true;
    data.currentLevel = lastCity;
    data.economyLevelIndex = std::max(0, data.economyLevelIndex - 1);
}

void CityAdvance::MoveFrontierPastPassedLastCity() {
    RazUvorOziz& data = _save.GameData();
    if (!data.IsVisitingCity() || !CityEntry::HasCityAfterPassedLast(data, _database.LevelCount())) return;
    Log::Info("[LastCity] Cities after the passed city {} arrived: the frontier moves on to {}.", data.frontierLevel,
              data.frontierLevel + 1);
    // Only the frontier moves; the player stays in the visited city. With the frontier on 9 and a
    // list grown to 12, city 10 is unlocked and the frontier's economy index rises by one with it.
    // Unlike the repair above, this one saves by itself.
    UnlockLevel(++data.frontierLevel);
    const int economyIndex = ++data.frontierEconomyLevelIndex;
    data.SetIncomeBase(economyIndex, EconomyService::GetBaselineIncomeBaseForLevel(economyIndex));
    data.lastCityPassed = false;
    _save.SaveGame();
}

} // namespace Vostrelin
