#pragma once

#include "game/saving/RazUvorOziz.h"

#include <functional>
#include <optional>

namespace Vostrelin {

enum class CityEntryAction { RestoreSave, FirstEntry, FirstEntryStarter, ReturnToFrontier };
enum class CityStartBalance { Untouched, MarkGranted, FirstCity, StarterCoins, Grant };
enum class PendingCityChoiceAction { None, Keep, Clear, Switch, SnapshotThenSwitch };

/// The rules of entering and leaving a city, over the progress record alone.
namespace CityEntry {

constexpr int ChoiceFrontier = -1;

CityEntryAction Decide(const RazUvorOziz& data, int levelIndex, bool revisitEnabled);
/// `entry` is absent when the load is no new entry of the city.
CityStartBalance StartBalance(const RazUvorOziz& data, std::optional<CityEntryAction> entry);
std::vector<PigTrackLevel> CardLevels(const RazUvorOziz& data, int levelIndex, CityEntryAction entry);
/// The best income multiplier that a saved city of the chapter has reached, or `baseline`.
float WorldIncomeMultiplier(const RazUvorOziz& data, int chapter, const std::function<int(int)>& chapterOf,
                            float baseline);

bool LoadedCityIsCurrent(const RazUvorOziz& data, int loadedLevelIndex);
bool CountsAsFrontierAttempt(const RazUvorOziz& data, bool singlePlayerMap);
/// The game started on a visited city, and has not loaded it.
bool NeedsStartSnapshot(const RazUvorOziz& data, int loadedLevelIndex);

/// Notes where to go after a replay; a negative index is the frontier. False when that city is refused.
bool RecordCityChoice(RazUvorOziz& data, int cityIndex, bool canSwitch);
int PendingChoiceTarget(const RazUvorOziz& data);
PendingCityChoiceAction PendingChoice(const RazUvorOziz& data, int loadedLevelIndex, bool specialMapLoad);
/// Puts the record on that city: starts, continues or ends a visit, and picks the city's economy index.
void SwitchTo(RazUvorOziz& data, int cityIndex, int cityCount);

constexpr bool CarriesIncomeBase(int fromChapter, int toChapter) {
    return fromChapter >= 0 && fromChapter == toChapter;
}
constexpr bool IsLastCity(int completedCity, int cityCount) {
    return completedCity >= cityCount - 1;
}
bool IsOnPassedLastCity(const RazUvorOziz& data);
bool HasCityAfterPassedLast(const RazUvorOziz& data, int cityCount);
bool AdvanceRestoresSave(const RazUvorOziz& data, int nextCity);

} // namespace CityEntry
} // namespace Vostrelin
