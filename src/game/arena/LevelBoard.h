#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// One place of a city's board of best times.
struct LevelBoardRow {
    int Rank = 0;
    /// Cleaned of angle brackets: names come from other players.
    std::string Nickname;
    int IconIndex = 0;
    int TimeMs = 0;
    /// The player's own row.
    bool IsMe = false;
};

/// One answer of the backend about one city. A failed board always carries an error.
struct LevelBoard {
    static constexpr char ErrorNetwork[] = "network";
    static constexpr char ErrorCancelled[] = "cancelled";
    static constexpr char ErrorBadAnswer[] = "bad_answer";
    static constexpr char ErrorBadRequest[] = "bad_request";
    static constexpr char ErrorServer[] = "server_error";
    static constexpr char ErrorThrottled[] = "throttled";

    bool Ok = false;
    std::string Error;
    /// The level key that the backend reports; for a board that failed here, the level index asked about.
    int Level = -1;
    std::optional<int> Rank;
    std::optional<int> BestMs;
    bool Improved = false;
    /// The player's time lies beyond the places that the board keeps.
    bool Beyond = false;
    int SizeLimit = 0;
    int Players = 0;
    int Start = 0;
    std::vector<LevelBoardRow> Rows;
    /// Read after the backend refused the time as flown on a course it no longer takes.
    bool OutdatedBuild = false;

    bool Stale() const { return !Ok && Error == "stale_layout"; }
    bool Pending() const { return !Ok && Error == "pending_layout"; }

    static LevelBoard Failed(std::string error, int level = -1);
    LevelBoard AsOutdatedBuild() const;
    /// A failed board "bad_answer" for anything that cannot be read.
    static LevelBoard Parse(const Json* data);
    static std::vector<LevelBoardRow> ParseRows(const Json& rows);
};

} // namespace Vostrelin
