/*
 * Keeps a board of best times for each level in database tables and answers the games' requests
 * about them. Serve is the way in: it notes the time, locks the boards that the request names and
 * hands over by "op". Before a handler reads or writes times it calls CurrentLayout, which brings
 * the layout table in line with the rules and seeds the board, so later queries can rely on both.
 * Submit and Board end in the same Answer. Single ranks and listed rows use the same ordering, so
 * a player's rank matches the place where the row is listed.
 */
#include "server/players/boards/LevelBoards.h"

#include "engine/core/Strings.h"
#include "server/players/FunctionHelpers.h"
#include "server/players/Progress.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace Server {
namespace {

using namespace Engine;

/// A seeded racer's entrant, which no player id can be: ids are hexadecimal.
std::string SeededEntrant(int index) {
    return "seed:" + std::to_string(index);
}

// Null for text that is no number and for negative numbers, so such keys in the rules are skipped
// instead of failing the whole document.
std::optional<int64_t> LevelKey(std::string_view text) {
    const auto key = Strings::ParseLong(text);
    if (!key || *key < 0) return std::nullopt;
    return key;
}

// A missing key and a value of another type both give an empty string, so callers test for
// emptiness and never meet a type error.
std::string Text(const Json& request, const char* key) {
    const auto found = request.find(key);
    return found != request.end() && found->is_string() ? found->get<std::string>() : std::string();
}

/// Ranks by time, then by who reached it first, then by entrant, so that no two share a place.
constexpr Database::Sql RankSql =
    "SELECT COUNT(*) FROM board_times o, board_times m WHERE m.level = ? AND m.entrant = ? AND m.layout = ? "
    "AND o.level = m.level AND o.layout = m.layout AND (o.time_ms < m.time_ms OR (o.time_ms = m.time_ms AND "
    "(o.at_ms < m.at_ms OR (o.at_ms = m.at_ms AND o.entrant < m.entrant))))";

} // namespace

// Whatever is missing or of the wrong type keeps its default, so a partial document still gives
// usable rules. The course lengths are not read here: courseMetres stays empty until the caller
// fills it.
BoardRules BoardRules::FromConfig(const Json& document) {
    BoardRules rules;
    if (!document.is_object()) return rules;
    const auto keyed = [&](const char* name, auto&& take) {
        if (const auto found = document.find(name); found != document.end() && found->is_object())
            for (const auto& [key, value] : found->items())
                if (const auto level = LevelKey(key)) take(*level, value);
    };
    // An empty tag counts as no layout, which leaves the city without a board: CurrentLayout then
    // returns null.
    keyed("layouts", [&](int64_t level, const Json& value) {
        if (value.is_string() && !value.get<std::string>().empty()) rules.layouts[level] = value.get<std::string>();
    });
    keyed("stale_layouts", [&](int64_t level, const Json& value) {
        if (value.is_array())
            for (const Json& tag : value)
                if (tag.is_string()) rules.staleLayouts[level].push_back(tag.get<std::string>());
    });
    keyed("min_time_ms_by_level", [&](int64_t level, const Json& value) {
        if (value.is_number_integer()) rules.minTimeMsByLevel[level] = value.get<int64_t>();
    });
    if (const auto value = Integer(document, "min_time_ms")) rules.minTimeMs = *value;
    if (const auto value = Integer(document, "max_time_ms")) rules.maxTimeMs = *value;
    // The upper bound also keeps the limit well inside an int, which Page relies on when it
    // narrows a start that has passed the limit check.
    if (const auto value = Integer(document, "size_limit"))
        rules.sizeLimit = static_cast<int>(std::clamp<int64_t>(*value, 1, 100'000));
    if (const auto value = Integer(document, "seeded_rows"))
        rules.seeded = static_cast<int>(std::clamp<int64_t>(*value, 0, 1000));
    return rules;
}

// Takes the strictest of three floors. A level's own minimum replaces the general one, even when
// it is lower, but neither can undercut the course: 6000 metres at 500 metres per second give
// 12000 ms, which wins over the default 5000. The 1 keeps zero and negative times out when the
// rules set no positive floor.
int64_t BoardRules::MinTimeFor(int64_t level) const {
    const auto found = minTimeMsByLevel.find(level);
    const auto course = courseMetres.find(level);
    const int64_t quickest =
        course == courseMetres.end() ? 0 : static_cast<int64_t>(std::ceil(course->second / MaxMetresPerSecond * 1000));
    return std::max<int64_t>({1, found == minTimeMsByLevel.end() ? minTimeMs : found->second, quickest});
}

// _players is built from _database by its own initialiser, so _database has to stay declared
// before it.
LevelBoards::LevelBoards(Database& database, BoardRules rules) : _database(database), _rules(std::move(rules)) {}

Json LevelBoards::Serve(const std::string& player, const Json& request, int64_t nowMs) {
    if (!request.is_object()) return Refusal("bad_request");
    // One time serves the whole request, so the layouts it registers and the flight it stores
    // carry the same stamp.
    _now = nowMs;
    // A call may bring the layouts of the levels that it names up to date and seed their boards, so the calls of one
    // level take turns at every server, and those of other levels run beside them. By level, so that two that name
    // several take them in one order.
    std::set<int64_t> levels;
    // Bad or negative levels take no lock here and are not reported: the handler refuses them
    // afterwards.
    if (const auto level = Integer(request, "level"); level && *level >= 0) levels.insert(*level);
    if (const auto named = request.find("levels");
        named != request.end() && named->is_array() && named->size() <= MaxRankLevels)
        for (const Json& item : *named)
            if (item.is_number_integer() && item.get<int64_t>() >= 0) levels.insert(item.get<int64_t>());
    for (const int64_t level : levels)
        _database.Lock(fmt::format("level board {}", level));
    const std::string op = Text(request, "op");
    if (op == "level_submit") return Submit(player, request);
    if (op == "level_board") return Board(player, request);
    if (op == "level_page") return Page(player, request);
    if (op == "level_ranks") return Ranks(player, request);
    // An "op" that is present but not a string reads as empty text and so ends here as unknown_op;
    // one that is absent is a bad_request.
    return Refusal(request.contains("op") ? "unknown_op" : "bad_request");
}

// Safe to repeat within a request, as Submit does through Answer: the second pass writes the same
// states and Seed returns early.
std::optional<std::string> LevelBoards::CurrentLayout(int64_t level) {
    const auto current = _rules.layouts.find(level);
    if (current != _rules.layouts.end()) {
        // The old current layout is retired before the new one is entered, so a level has one
        // current row at most. When the rules move from "a" to "b", "a" turns stale here and "b"
        // becomes current below, even if it was pending until now. On a conflict seen_ms is left
        // alone, so it keeps the time of the first sighting.
        _database.Run("UPDATE board_layouts SET state = 'stale' WHERE level = ? AND state = 'current' AND layout != ?",
                      {level, current->second});
        _database.Run("INSERT INTO board_layouts (level, layout, state, seen_ms) VALUES (?, ?, 'current', ?) "
                      "ON CONFLICT (level, layout) DO UPDATE SET state = 'current'",
                      {level, current->second, _now});
    }
    // A tag that the rules list both as current and as stale stays current; without the test below
    // it would be turned stale again on each call.
    if (const auto stale = _rules.staleLayouts.find(level); stale != _rules.staleLayouts.end())
        for (const std::string& layout : stale->second)
            if (current == _rules.layouts.end() || layout != current->second)
                _database.Run("INSERT INTO board_layouts (level, layout, state, seen_ms) VALUES (?, ?, 'stale', ?) "
                              "ON CONFLICT (level, layout) DO UPDATE SET state = 'stale'",
                              {level, layout, _now});
    // The table may still hold a current row from earlier rules; with no layout in the present
    // rules that row does not count.
    if (current == _rules.layouts.end()) return std::nullopt;
    Seed(level, current->second);
    return current->second;
}

void LevelBoards::Seed(int64_t level, const std::string& layout) {
    const auto seeded = _database.Run("SELECT layout FROM board_seeded WHERE level = ?", {level});
    // The layout alone decides: a changed number of seeded racers or a changed floor does not
    // reseed a board already seeded for this layout.
    if (!seeded.empty() && seeded[0][0] == layout) return;
    // Seeded rows are the ones stored without a player, so real times survive. The old ones must
    // go first, because the new racers reuse the same entrants, which are unique within a level.
    _database.Run("DELETE FROM board_times WHERE level = ? AND player IS NULL", {level});
    // Seeded racers fly from a little above the believable floor to well over a minute, most of them in between.
    const double floor = static_cast<double>(std::max<int64_t>(_rules.MinTimeFor(level), 12'000));
    const std::vector<std::string> nicknames = SeededNicknames(level + 1, 8, _rules.seeded);
    for (int i = 0; i < _rules.seeded; ++i) {
        // The exponent bends the draws towards the fast end. With the floor at 12000 ms, a draw of
        // 0 gives 15000 ms, 0.5 gives about 30800 and 1 would give 63000.
        const double spread = std::pow(Draw(level + 1, i, 7), 1.6);
        const int64_t timeMs = static_cast<int64_t>(floor * (1.25 + 4.0 * spread));
        const std::string& nickname = nicknames[static_cast<size_t>(i)];
        // With at_ms at 0, a seeded racer ranks ahead of a player who later flies the very same
        // time.
        _database.Run("INSERT INTO board_times (level, entrant, layout, time_ms, at_ms, nickname, icon) "
                      "VALUES (?, ?, ?, ?, 0, ?, ?)",
                      {level, SeededEntrant(i), layout, timeMs, nickname,
                       static_cast<int64_t>(Draw(level + 1, i, 9) * AvatarCount)});
    }
    _database.Run("INSERT INTO board_seeded (level, layout) VALUES (?, ?) ON CONFLICT (level) DO UPDATE SET "
                  "layout = excluded.layout",
                  {level, layout});
}

// Changes the player's rows on all levels at once, so the boards agree on name and icon. Seeded
// rows have no player and are not touched. A missing icon becomes 0.
void LevelBoards::Rename(const std::string& player, const Json& request) {
    const std::string nickname = CleanNickname(Text(request, "nickname"));
    const int64_t icon = std::clamp<int64_t>(Integer(request, "icon").value_or(0), 0, AvatarCount - 1);
    _database.Run("UPDATE board_times SET nickname = ?, icon = ? WHERE player = ?", {nickname, icon, player});
}

// The row is looked for first because RankSql counts 0 for a player without one, which would read
// as first place. With two faster times and one equal but earlier, the count is 3 and the rank 4.
std::optional<int> LevelBoards::RankOf(int64_t level, const std::string& layout, const std::string& player) {
    if (_database
            .Run("SELECT 1 FROM board_times WHERE level = ? AND entrant = ? AND layout = ?", {level, player, layout})
            .empty())
        return std::nullopt;
    return ToInt(_database.Run(RankSql, {level, player, layout})[0][0]) + 1;
}

int LevelBoards::Count(int64_t level, const std::string& layout) {
    return ToInt(
        _database.Run("SELECT COUNT(*) FROM board_times WHERE level = ? AND layout = ?", {level, layout})[0][0]);
}

// Places run from 1, and the list is cut at the size limit: with a limit of 1000, start 981 and
// count 50 give the 20 rows from 981 to 1000. The sort order must stay the same as in RankSql, or
// the ranks numbered here would differ from RankOf.
Json LevelBoards::Rows(int64_t level, const std::string& layout, const std::string& player, int start, int count) {
    Json rows = Json::array();
    const int last = std::min(start + count - 1, _rules.sizeLimit);
    if (start > last) return rows;
    int rank = start;
    for (const auto& row :
         _database.Run("SELECT entrant, time_ms, nickname, icon FROM board_times WHERE level = ? "
                       "AND layout = ? ORDER BY time_ms, at_ms, entrant LIMIT ? OFFSET ?",
                       {level, layout, static_cast<int64_t>(last - start + 1), static_cast<int64_t>(start - 1)}))
        rows.push_back({{"rank", rank++},
                        {"timeMs", ToLong(row[1])},
                        {"nickname", row[2]},
                        {"icon", ToInt(row[3])},
                        {"me", row[0] == player}});
    return rows;
}

// The fields are filled with their empty values first, so a level without a current layout gets an
// answer of the same shape.
Json LevelBoards::Answer(int64_t level, const std::string& player) {
    Json answer = {{"ok", true},         {"level", level},  {"rank", nullptr},
                   {"best_ms", nullptr}, {"beyond", false}, {"size_limit", _rules.sizeLimit},
                   {"players", 0},       {"start", 1},      {"rows", Json::array()}};
    const auto layout = CurrentLayout(level);
    if (!layout) return answer;
    const int players = Count(level, *layout);
    answer["players"] = std::min(players, _rules.sizeLimit);
    Json rows = Rows(level, *layout, player, 1, Block);
    if (const auto rank = RankOf(level, *layout, player)) {
        // The layout need not be named: a player has one row per level, and RankOf has just found
        // it on this layout.
        answer["best_ms"] = ToLong(
            _database.Run("SELECT time_ms FROM board_times WHERE level = ? AND entrant = ?", {level, player})[0][0]);
        // A player past the limit still gets best_ms, but "rank" stays null and no further block
        // is added.
        if (*rank > _rules.sizeLimit) {
            answer["beyond"] = true;
        } else {
            answer["rank"] = *rank;
            if (*rank > Block) {
                // Finds the first place of the player's block. Rank 120 gives 119 / 50 * 50 + 1 =
                // 101, so places 101 to 150 follow the top 50. Rank 50 is already in the top and
                // rank 51 starts at 51, so no row appears twice.
                const int blockStart = (*rank - 1) / Block * Block + 1;
                for (Json& row : Rows(level, *layout, player, blockStart, Block))
                    rows.push_back(std::move(row));
            }
        }
    }
    answer["rows"] = std::move(rows);
    return answer;
}

// The checks run from the cheapest to those that need the tables, and a refused flight leaves
// names and times as they were.
Json LevelBoards::Submit(const std::string& player, const Json& request) {
    const auto level = Integer(request, "level");
    const auto timeMs = Integer(request, "time_ms");
    const std::string layout = Text(request, "layout");
    if (!level || *level < 0 || !timeMs || layout.empty() || layout.size() > MaxLayoutBytes)
        return Refusal("bad_request");
    // Only the cities that the games name, so that made-up ones leave nothing behind.
    if (!_rules.layouts.contains(*level) && !_rules.staleLayouts.contains(*level))
        return {{"ok", false}, {"error", "unknown_level"}, {"level", *level}};
    if (*level > FurthestCity(_players, player) + UnsavedCities)
        return {{"ok", false}, {"error", "not_reached"}, {"level", *level}};
    // This has to come before the state is read: a tag that was pending until the rules named it
    // is then judged as current in this very call.
    const auto current = CurrentLayout(*level);
    const auto state =
        _database.Run("SELECT state FROM board_layouts WHERE level = ? AND layout = ?", {*level, layout});
    if (state.empty()) {
        // A layout that nobody has named yet: kept for the operator to see, and its times wait for it. A few are
        // enough to see, so that made-up tags cannot fill the table.
        if (ToInt(_database.Run("SELECT COUNT(*) FROM board_layouts WHERE level = ? AND state = 'pending'",
                                {*level})[0][0]) < MaxPendingLayouts)
            _database.Run("INSERT INTO board_layouts (level, layout, state, seen_ms) VALUES (?, ?, 'pending', ?)",
                          {*level, layout, _now});
        return {{"ok", false}, {"error", "pending_layout"}, {"level", *level}};
    }
    if (state[0][0] == "pending") return {{"ok", false}, {"error", "pending_layout"}, {"level", *level}};
    // The second test covers a tag still marked current in the table although the rules no longer
    // name a current layout for the level.
    if (state[0][0] == "stale" || !current) return {{"ok", false}, {"error", "stale_layout"}, {"level", *level}};
    if (*timeMs < _rules.MinTimeFor(*level) || *timeMs > _rules.maxTimeMs)
        return {{"ok", false}, {"error", "implausible"}, {"level", *level}};

    // Done even when the time is no improvement, since the insert below is then skipped and would
    // not carry the new name.
    Rename(player, request);
    const auto before =
        _database.Run("SELECT time_ms, layout FROM board_times WHERE level = ? AND entrant = ?", {*level, player});
    // A time on an older layout is replaced by whatever is flown on the current one, even if
    // slower. On the same layout only a strictly faster time counts: against 40000 ms, 39999
    // improves and 40000 does not, so an equal flight keeps the earlier at_ms and its place.
    const bool improved = before.empty() || before[0][1] != *current || *timeMs < ToLong(before[0][0]);
    if (improved)
        _database.Run("INSERT INTO board_times (level, entrant, player, layout, time_ms, at_ms, nickname, icon, build) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (level, entrant) DO UPDATE SET "
                      "layout = excluded.layout, time_ms = excluded.time_ms, at_ms = excluded.at_ms, "
                      "nickname = excluded.nickname, icon = excluded.icon, build = excluded.build",
                      {*level, player, player, *current, *timeMs, _now, CleanNickname(Text(request, "nickname")),
                       std::clamp<int64_t>(Integer(request, "icon").value_or(0), 0, AvatarCount - 1),
                       Strings::CutUtf16(Text(request, "build"), 32)});
    // Built after the write, so the rank and rows already include this flight.
    Json answer = Answer(*level, player);
    answer["improved"] = improved;
    return answer;
}

// Not a pure read: it also stores the name and icon sent along, and may seed the board.
Json LevelBoards::Board(const std::string& player, const Json& request) {
    const auto level = Integer(request, "level");
    if (!level || *level < 0) return Refusal("bad_request");
    Rename(player, request);
    return Answer(*level, player);
}

Json LevelBoards::Page(const std::string& player, const Json& request) {
    const auto level = Integer(request, "level");
    const auto start = Integer(request, "start");
    const auto count = Integer(request, "count");
    if (!level || *level < 0 || !start || *start < 1 || !count || *count < 1) return Refusal("bad_request");
    Json answer = {{"ok", true},   {"level", *level}, {"size_limit", _rules.sizeLimit},
                   {"players", 0}, {"start", *start}, {"rows", Json::array()}};
    const auto layout = CurrentLayout(*level);
    if (!layout) return answer;
    answer["players"] = std::min(Count(*level, *layout), _rules.sizeLimit);
    // Must stay ahead of the casts below: it proves that start fits an int. The count is cut to
    // MaxPage before its own cast.
    if (*start > _rules.sizeLimit) return answer;
    answer["rows"] =
        Rows(*level, *layout, player, static_cast<int>(*start), static_cast<int>(std::min<int64_t>(*count, MaxPage)));
    return answer;
}

// One bad item refuses the whole request, though levels before it may already have been seeded. A
// level named twice gives one entry. Null stands alike for no current layout, no time on it and a
// place past the limit.
Json LevelBoards::Ranks(const std::string& player, const Json& request) {
    const auto levels = request.find("levels");
    if (levels == request.end() || !levels->is_array() || levels->size() > MaxRankLevels) return Refusal("bad_request");
    Json ranks = Json::object();
    for (const Json& item : *levels) {
        if (!item.is_number_integer() || item.get<int64_t>() < 0) return Refusal("bad_request");
        const int64_t level = item.get<int64_t>();
        const auto layout = CurrentLayout(level);
        const auto rank = layout ? RankOf(level, *layout, player) : std::nullopt;
        ranks[std::to_string(level)] = rank && *rank <= _rules.sizeLimit ? Json(*rank) : Json(nullptr);
    }
    return {{"ok", true}, {"ranks", std::move(ranks)}};
}

} // namespace Server
