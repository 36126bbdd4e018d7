#pragma once

#include <string>

namespace Vostrelin {

/// One row of the season board.
struct RaceLeaderboardEntry {
    /// The row's position in the list, from 1; 0 when the player is not ranked.
    int Rank = 0;
    /// The standing shown, shared by equal trophies; the rank when the answer gives none.
    int Place = 0;
    /// Another player's, so never rich text: angle brackets are gone.
    std::string Nickname;
    int IconIndex = 0;
    int Matches = 0;
    int Trophies = 0;
    /// Only for a player outside the list: how many players the list leaves out.
    int Beyond = 0;

    bool operator==(const RaceLeaderboardEntry&) const = default;
};

} // namespace Vostrelin
