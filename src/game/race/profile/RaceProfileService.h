#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The race profile that the backend keeps: tickets, trophies and race dollars.
// TODO(race): the profile itself (its model, the "Race" function and the local rules); until it is kept, races are
// free and the profile is switched off, so the menu shows neither tickets nor prizes.
class RaceProfileService {
public:
    bool IsEnabled() const { return false; }
    int Dollars() const { return 0; }
    int Trophies() const { return 0; }
    /// Unknown until a profile is known.
    std::optional<int> TicketsNow() const { return std::nullopt; }
    double SecondsToNextTicket() const { return 0; }
    /// The most tickets that regenerate; none until a profile is known.
    std::optional<int> KnownCap() const { return std::nullopt; }
    void Prefetch() {}
    Task<> RefreshAsync(CancellationToken) { return {}; }

    Event<> OnChanged;
};

} // namespace Vostrelin
