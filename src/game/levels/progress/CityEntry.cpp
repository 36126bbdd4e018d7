/*
 * Decides from the progress record how a city is entered, which coins and cards it starts with,
 * and where a visit leads. The kind of entry from `Decide` feeds both the start balance and the
 * card levels. A picked city is first noted, then judged by `PendingChoice`, and finally carried
 * out by `SwitchTo`. Only noting a pick and switching write to the record; the other functions
 * just read it.
 */
#include "game/levels/progress/CityEntry.h"

namespace Vostrelin::CityEntry {

CityEntryAction Decide(const RazUvorOziz& data, int levelIndex, bool revisitEnabled) {
    if (!revisitEnabled && data.IsVisitingCity()) return CityEntryAction::ReturnToFrontier;
    // A save counts only when the entry is marked as a switch; otherwise the city starts afresh
    // even if it has one.
    if (data.cityEntryIsSwitch && data.FindCitySave(levelIndex)) return CityEntryAction::RestoreSave;
    return data.economyLevelIndex < 1 ? CityEntryAction::FirstEntryStarter : CityEntryAction::FirstEntry;
}

CityStartBalance StartBalance(const RazUvorOziz& data, std::optional<CityEntryAction> entry) {
    // A negative index means that no start was ever settled, so the coins already held are kept
    // and only the mark is set.
    if (data.cityStartGrantIndex < 0) return CityStartBalance::MarkGranted;
    if (entry == CityEntryAction::RestoreSave) return CityStartBalance::Untouched;

    const bool toStarter = data.cityEntryIsSwitch && entry == CityEntryAction::FirstEntryStarter;
    const bool toUnsavedCity = toStarter || (data.cityEntryIsSwitch && entry == CityEntryAction::FirstEntry);
    if (data.economyLevelIndex == 0) return toStarter ? CityStartBalance::StarterCoins : CityStartBalance::FirstCity;
    // With both indexes at 3, a plain reload changes nothing, while a switch to a city without a
    // save still gets the grant, because the coins held belong to another city.
    const bool settled = !toUnsavedCity && data.economyLevelIndex == data.cityStartGrantIndex;
    return settled ? CityStartBalance::Untouched : CityStartBalance::Grant;
}

std::vector<PigTrackLevel> CardLevels(const RazUvorOziz& data, int levelIndex, CityEntryAction entry) {
    const CitySave* save = entry == CityEntryAction::RestoreSave ? data.FindCitySave(levelIndex) : nullptr;
    return save ? save->trackLevels : std::vector<PigTrackLevel>{};
}

float WorldIncomeMultiplier(const RazUvorOziz& data, int chapter, const std::function<int(int)>& chapterOf,
                            float baseline) {
    float best = 0;
    for (const CitySave& save : data.citySaves)
        if (chapterOf(save.levelIndex) == chapter) best = std::max(best, save.incomeMultiplier);
    // Zero stands for no match: saves of 1.5 and 2.2 in the chapter give 2.2, and none gives the
    // baseline.
    return best > 0 ? best : baseline;
}

bool LoadedCityIsCurrent(const RazUvorOziz& data, int loadedLevelIndex) {
    return loadedLevelIndex >= 0 && loadedLevelIndex == data.currentLevel;
}

bool CountsAsFrontierAttempt(const RazUvorOziz& data, bool singlePlayerMap) {
    return !singlePlayerMap || !data.IsVisitingCity();
}

bool NeedsStartSnapshot(const RazUvorOziz& data, int loadedLevelIndex) {
    return loadedLevelIndex < 0 && data.IsVisitingCity();
}

bool RecordCityChoice(RazUvorOziz& data, int cityIndex, bool canSwitch) {
    // The earlier pick goes first, so a refused or needless choice leaves none behind. True can
    // therefore also mean that there is nothing to do.
    data.ClearPendingCityChoice();
    if (!data.IsVisitingCity() || cityIndex == data.currentLevel) return true;
    if (cityIndex < 0 && data.lastCityPassed) return true;

    const bool toFrontier = cityIndex < 0 || cityIndex == data.frontierLevel;
    if (!toFrontier && !canSwitch) return false;
    // The frontier is stored as a marker, not as its index, so `PendingChoiceTarget` finds the
    // right city even if the frontier has moved on since.
    data.pendingCityChoiceLevel = toFrontier ? ChoiceFrontier : cityIndex;
    data.pendingCityChoice = true;
    return true;
}

int PendingChoiceTarget(const RazUvorOziz& data) {
    return data.pendingCityChoiceLevel >= 0 ? data.pendingCityChoiceLevel : data.frontierLevel;
}

PendingCityChoiceAction PendingChoice(const RazUvorOziz& data, int loadedLevelIndex, bool specialMapLoad) {
    if (!data.HasPendingCityChoice()) return PendingCityChoiceAction::None;
    if (specialMapLoad) return PendingCityChoiceAction::Keep;
    if (!data.IsVisitingCity() || PendingChoiceTarget(data) == data.currentLevel) return PendingCityChoiceAction::Clear;
    // With no city loaded yet, the visited city's coins have to be saved before the switch
    // replaces them.
    return loadedLevelIndex < 0 ? PendingCityChoiceAction::SnapshotThenSwitch : PendingCityChoiceAction::Switch;
}

void SwitchTo(RazUvorOziz& data, int cityIndex, int cityCount) {
    // The frontier is noted only when a visit begins; going from one visited city to another must
    // not overwrite it.
    if (!data.IsVisitingCity()) {
        data.frontierLevel = data.currentLevel;
        data.frontierEconomyLevelIndex = data.economyLevelIndex;
    }
    if (cityIndex == data.frontierLevel) {
        data.economyLevelIndex = data.frontierEconomyLevelIndex;
        data.frontierLevel = -1;
    } else if (const CitySave* save = data.FindCitySave(cityIndex)) {
        data.economyLevelIndex = save->economyLevelIndex;
    } else {
        // Counts back around the list: with 10 cities, from frontier 1 to city 8 is (10 + 1 - 8) %
        // 10 = 3 back, so frontier economy index 11 gives 8. The count of cities must not be zero.
        const int citiesBack = (cityCount + data.frontierLevel - cityIndex) % cityCount;
        data.economyLevelIndex = std::max(0, data.frontierEconomyLevelIndex - citiesBack);
    }
    data.currentLevel = cityIndex;
    data.resetCardsOnNextEntry = true;
    data.cityEntryIsSwitch = true;
}

bool IsOnPassedLastCity(const RazUvorOziz& data) {
    return (data.lastCityPassed || data.IsAdvanceHeld()) && !data.IsVisitingCity();
}

bool HasCityAfterPassedLast(const RazUvorOziz& data, int cityCount) {
    // With the frontier on 9, a list of 10 cities gives false and one of 11 gives true.
    return data.lastCityPassed && data.ProgressLevel() + 1 < cityCount;
}

bool AdvanceRestoresSave(const RazUvorOziz& data, int nextCity) {
    return data.FindCitySave(nextCity) != nullptr;
}

} // namespace Vostrelin::CityEntry
