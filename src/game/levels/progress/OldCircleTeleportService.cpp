/*
 * Decides whether a player who has just finished a city of the old list should go to the first new
 * city instead of the next one. TargetAfter reads the remote settings and passes them to the free
 * functions, which look only at the record and their arguments. The cheat builds a record that
 * meets the same tests, so a change to those tests must be matched there.
 */
#include "game/levels/progress/OldCircleTeleportService.h"

#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/saving/RazUvorOziz.h"

namespace Vostrelin {
namespace OldCircleTeleport {

// The last new-city test makes this a one-time move: once a new city is unlocked or has a
// distance, the usual order applies. A first new city outside the present list also rules it out.
bool ShouldTeleport(const RazUvorOziz& data, int completedCity, int firstNewCity, int cityCount) {
    return completedCity >= 0 && completedCity < firstNewCity && firstNewCity < cityCount &&
           IsOnLaterCircle(data, completedCity) && !HasReachedNewCities(data, firstNewCity);
}

bool IsOnLaterCircle(const RazUvorOziz& data, int city) {
    // An economy index above the city means that the cities were passed before. Otherwise an
    // unlocked record must lie beyond the next city: for city 4, city 5 proves nothing, as
    // finishing 4 may unlock it, but city 6 does.
    return city < data.economyLevelIndex || std::ranges::any_of(
                                                data.levels,
                                                [city](const LevelProgressEntry& entry) {
                                                    return entry.levelIndex > city + 1 && entry.progress.isUnlocked;
                                                });
}

bool HasReachedNewCities(const RazUvorOziz& data, int firstNewCity) {
    return std::ranges::any_of(data.levels, [firstNewCity](const LevelProgressEntry& entry) {
        return entry.levelIndex >= firstNewCity && (entry.progress.isUnlocked || entry.progress.bestDistance > 0);
    });
}

int AlignEconomyIndex(int economyLevelIndex, int city, int cityCount) {
    const int next = economyLevelIndex + 1;
    // The remainder is made positive before it is added, since C++ gives a negative one for a
    // negative left side. With index 29, city 27 and 40 cities, next is 30, the step is (-3 + 40)
    // % 40 = 37, and the result 67 is again city 27. The result is always above the old index when
    // there are cities.
    return cityCount < 1 ? next : next + ((city - next) % cityCount + cityCount) % cityCount;
}

} // namespace OldCircleTeleport

OldCircleTeleportRemoteConfig OldCircleTeleportService::Config() const {
    return _remoteConfig.TryGetRemoteConfig<OldCircleTeleportRemoteConfig>(RemoteConfigKeys::OldCircleTeleport)
        .value_or(OldCircleTeleportRemoteConfig{});
}

std::optional<int> OldCircleTeleportService::TargetAfter(const RazUvorOziz& data, int completedCity) const {
    // Binds by position, so it depends on the order of the fields in the config struct.
    const auto [enabled, firstNewCity] = Config();
    if (enabled && OldCircleTeleport::ShouldTeleport(data, completedCity, firstNewCity, _database.LevelCount()))
        return firstNewCity;
    return std::nullopt;
}

bool OldCircleTeleportService::MakeOldCircleSaveCheat(RazUvorOziz& data) const {
    const int firstNewCity = Config().FirstNewCity;
    if (data.currentLevel < 0 || data.currentLevel >= firstNewCity) return false;
    for (int city = 0; city < firstNewCity; ++city)
        data.GetLevelProgress(city).isUnlocked = true;
    // Every record from the new list on, also one of a city that the present list no longer has.
    for (LevelProgressEntry& entry : data.levels)
        if (entry.levelIndex >= firstNewCity) {
            // Both fields are cleared because HasReachedNewCities accepts either one as proof.
            entry.progress.isUnlocked = false;
            entry.progress.bestDistance = 0;
        }
    // City 4 with 27 old cities gets index 31, which is above the city, as IsOnLaterCircle asks.
    data.economyLevelIndex = data.currentLevel + firstNewCity;
    Log::Info("[OldCircle] Cheat: city {} on the second circle of the old list, economy index {}.", data.currentLevel,
              data.economyLevelIndex);
    return true;
}

} // namespace Vostrelin
