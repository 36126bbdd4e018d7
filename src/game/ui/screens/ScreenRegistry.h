#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Finds a state's screen among the templates in "ui/screens", by the class on each one's root.
class ScreenRegistry {
public:
    /// Logs an error and throws when there is none.
    const Template& GetForState(Type state);
    /// Shown in place of the lobby while a tournament is active.
    // TODO(arena): the tournament lobby's template.
    Template TournamentLobby() const { return {}; }

private:
    void BuildMapIfNeeded();

    std::map<Type, Template> _map;
};

} // namespace Vostrelin
