#pragma once

#include "engine/json/Json.h"
#include "server/players/Database.h"

namespace Server {

/// The race seasons: one running season at a time, numbered by its version from 0, whose standings rank the trophies
/// and races that the "Race" function's prize claims bring in. A season ends after `SeasonMs`, or when a developer
/// ends it; its standings stay readable, and each player may claim its reward once.
///
///     season_clock    one row: the running version and when it began
///     season_players  per player: the nickname and icon that the boards show
///     season_scores   per version and entrant (a player, or a seeded racer): trophies, races, when last changed
///     season_claims   per player and finished version: when its reward was claimed
///     season_seeded   the versions whose seeded racers are in place
///
/// Rows are ranked by trophies, then by who reached them first, then by entrant, so that the position ("rank" of a
/// row) is unique and runs from 1 without gaps. The place shown beside it is shared by equal trophies.
class SeasonBoard {
public:
    static constexpr int64_t SeasonMs = 7LL * 24 * 3600 * 1000;
    /// Rows of the board's answer: the top, and the block around the player.
    static constexpr int Block = 50;
    static constexpr int MaxPage = 100;
    /// Positions that a season lists; a player below them stands outside.
    static constexpr int SizeLimit = 10000;
    /// Racers that every season starts with, so that its board can be paged.
    static constexpr int Seeded = 240;

    SeasonBoard(Database& database, int64_t nowMs);

    /// One request of the games' "LeaderboardProd" function. Always an object with "ok".
    Engine::Json Serve(const std::string& player, const Engine::Json& request, bool developer);
    /// A race's prize, counted in the running season.
    void Record(const std::string& player, int trophies, int races);
    int RunningVersion() const { return _version; }

private:
    struct Standing {
        int position = 0;
        int place = 0;
        int trophies = 0;
        int matches = 0;
    };

    /// Takes the season's clock and its seeded racers for this call, at every server. Once.
    void Lock();
    void Roll();
    void Seed(int64_t version);
    void Rename(const std::string& player, const Engine::Json& request);
    std::optional<Standing> StandingOf(int64_t version, const std::string& entrant);
    int Count(int64_t version);
    Engine::Json Rows(int64_t version, int start, int count);
    Engine::Json Board(const std::string& player, const Engine::Json& request);
    Engine::Json Page(const Engine::Json& request);
    Engine::Json Claim(const std::string& player, const Engine::Json& request);
    Engine::Json EndSeason(bool developer);
    /// The oldest finished season that ranked the player and whose reward is still unclaimed.
    Engine::Json LastSeason(const std::string& player);

    Database& _database;
    int64_t _now = 0;
    int64_t _version = 0;
    int64_t _startedMs = 0;
    bool _locked = false;
};

} // namespace Server
