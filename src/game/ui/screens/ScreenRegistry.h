#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Finds a state's screen among the templates in "ui/screens", by the class on each one's root.
class ScreenRegistry {
public:
    /// Logs an error and throws when there is none.
    const Template& GetForState(Type state);
    static constexpr char TournamentLobbyPath[] = "ui/arena/TournamentLobbyScreen";
    /// Shown in place of the lobby while a tournament is active.
    Template TournamentLobby() const { return Template(TournamentLobbyPath); }
    static constexpr char RacePlayPath[] = "ui/race/RacePlayScreen";
    /// The play screen of an online race, which the race shows by itself rather than through the states' screens.
    Template RacePlay() const { return Template(RacePlayPath); }

private:
    void BuildMapIfNeeded();

    std::map<Type, Template> _map;
};

} // namespace Vostrelin
