#pragma once

namespace Vostrelin {

/// Which map a load is for. The tournament and races keep `index` on the player's own city.
struct LevelIdentity {
    static constexpr int TournamentProgressIndex = -1000;
    static constexpr int MultiplayerProgressIndex = -2000;

    int index = -1;
    bool tournament = false;
    bool multiplayer = false;
    /// The city that hosts the race; -1 outside races.
    int raceMap = -1;

    bool IsSinglePlayer() const { return !tournament && !multiplayer; }
    int ProgressIndex() const {
        return multiplayer ? MultiplayerProgressIndex : tournament ? TournamentProgressIndex : index;
    }
    /// The city whose scenery is shown; -1 on the tournament map.
    int SceneryIndex() const { return multiplayer ? raceMap : tournament ? -1 : index; }

    bool operator==(const LevelIdentity&) const = default;
};

} // namespace Vostrelin
