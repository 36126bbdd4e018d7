#pragma once

#include "engine/json/Json.h"
#include "server/players/Database.h"
#include "server/players/PlayerStore.h"

namespace Server {

/// What the games' "level_leaderboards" document tells the server about the boards.
struct BoardRules {
    /// The one layout of each city (by level key) whose times count, and older ones that are refused as stale.
    std::map<int64_t, std::string> layouts;
    std::map<int64_t, std::vector<std::string>> staleLayouts;
    /// The fastest believable flight, for every city and for some alone, and never quicker than the city's course
    /// allows; and the slowest one that is kept.
    int64_t minTimeMs = 5000;
    std::map<int64_t, int64_t> minTimeMsByLevel;
    int64_t maxTimeMs = 30 * 60 * 1000;
    /// The length of each city's course, from the game's content: no flight covers it faster than
    /// `MaxMetresPerSecond`.
    std::map<int64_t, double> courseMetres;
    static constexpr double MaxMetresPerSecond = 500;
    /// Places that a board keeps.
    int sizeLimit = 1000;
    /// Racers that an empty board starts with, so that it can be paged.
    int seeded = 120;

    static BoardRules FromConfig(const Engine::Json& document);
    int64_t MinTimeFor(int64_t level) const;
};

/// The best time of each player on each city, in tables of the players' store. Ranks are unique and run from 1 without
/// gaps: equal times rank by who flew them first, so that a board can be read page by page.
///
///     board_layouts   per city and layout tag: "current", "stale", or "pending" when a game flew one nobody named
///     board_times     per city and entrant (a player, or a seeded racer): time, layout, name, icon, when
///     board_seeded    per city: the layout that its seeded racers were placed on
class LevelBoards {
public:
    static constexpr int MaxPage = 100;
    static constexpr int MaxRankLevels = 10;
    /// Rows of the board's answer: the top, and the block around the player.
    static constexpr int Block = 50;
    static constexpr size_t MaxLayoutBytes = 64;
    static constexpr int MaxPendingLayouts = 16;

    LevelBoards(Database& database, BoardRules rules);

    /// One request of the games' "ZuvurOdezoRida" function, at `nowMs`. Always an object with "ok".
    Engine::Json Serve(const std::string& player, const Engine::Json& request, int64_t nowMs);

private:
    Engine::Json Submit(const std::string& player, const Engine::Json& request);
    Engine::Json Board(const std::string& player, const Engine::Json& request);
    Engine::Json Page(const std::string& player, const Engine::Json& request);
    Engine::Json Ranks(const std::string& player, const Engine::Json& request);

    /// Brings the registry in line with the rules; null when the city has no current layout.
    std::optional<std::string> CurrentLayout(int64_t level);
    void Seed(int64_t level, const std::string& layout);
    void Rename(const std::string& player, const Engine::Json& request);
    /// The player's place on the city's current layout, from 1; null without a time there.
    std::optional<int> RankOf(int64_t level, const std::string& layout, const std::string& player);
    int Count(int64_t level, const std::string& layout);
    Engine::Json Rows(int64_t level, const std::string& layout, const std::string& player, int start, int count);
    Engine::Json Answer(int64_t level, const std::string& player);

    Database& _database;
    PlayerStore _players{_database};
    BoardRules _rules;
    int64_t _now = 0;
};

} // namespace Server
