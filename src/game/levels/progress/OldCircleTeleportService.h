#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class IRemoteConfigProvider;
class LevelsDatabase;
struct RazUvorOziz;

/// The remote document "old_circle_teleport".
struct OldCircleTeleportRemoteConfig {
    bool Enabled = true;
    /// The first city that was not in the old list.
    int FirstNewCity = 27;

    void Describe(Fields& f) {
        f("Enabled", Enabled);
        f("FirstNewCity", FirstNewCity);
    }
};

namespace OldCircleTeleport {

bool ShouldTeleport(const RazUvorOziz& data, int completedCity, int firstNewCity, int cityCount);
bool IsOnLaterCircle(const RazUvorOziz& data, int city);
bool HasReachedNewCities(const RazUvorOziz& data, int firstNewCity);
/// The next economy index that, modulo the number of cities, names `city`.
int AlignEconomyIndex(int economyLevelIndex, int city, int cityCount);

} // namespace OldCircleTeleport

/// Sends a player who is playing an old, shorter list of cities again straight to the first new one.
class OldCircleTeleportService {
public:
    OldCircleTeleportService(IRemoteConfigProvider& remoteConfig, LevelsDatabase& database)
        : _remoteConfig(remoteConfig), _database(database) {}

    OldCircleTeleportRemoteConfig Config() const;
    /// Nothing when the next city follows as usual.
    std::optional<int> TargetAfter(const RazUvorOziz& data, int completedCity) const;
    /// For developers: puts a player on a city of the old list onto its second circle. False when the city is not
    /// in the old list; the caller saves.
    bool MakeOldCircleSaveCheat(RazUvorOziz& data) const;

private:
    IRemoteConfigProvider& _remoteConfig;
    LevelsDatabase& _database;
};

} // namespace Vostrelin
