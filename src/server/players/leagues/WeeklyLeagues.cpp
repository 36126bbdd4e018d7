/*
 * Ranks groups of players by the metres they fly in a week and moves them up or down a ladder when
 * it ends. A request enters at Serve, which sets the clock, locks the player's unsettled groups
 * and settles finished weeks before it runs the operation; State, Add and the developer operations
 * then answer with Snapshot. No timer is at work here: a group is filled and settled when a
 * request of one of its players finds that due. Bots have no stored metres, as theirs are computed
 * from the group's seed and the time.
 */
#include "server/players/leagues/WeeklyLeagues.h"

#include "engine/core/RandomGenerator.h"
#include "engine/core/Strings.h"
#include "server/players/FunctionHelpers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace Server {
namespace {

using namespace Engine;

// Used when the configuration names no leagues; the last index, 7, is then the top league.
constexpr int DefaultLeagueCount = 8;
/// Names the games keep for bots are picked by index; the list may grow, so the pick spans more than its length.
constexpr int BotPicks = 1000;
/// Every third free seat is a seeded racer, shown as a person with a name and an avatar.
constexpr int SeededEvery = 3;

} // namespace

// Takes the ladder from the document's "Leagues" array, with keys matched in any letter case, and
// falls back to the built-in one when the array is absent or empty. A ladder from here thus has at
// least one league, which At needs to clamp an index.
LeagueLadder LeagueLadder::FromConfig(const Json& document) {
    LeagueLadder ladder;
    const Json* leagues = nullptr;
    if (document.is_object())
        for (const auto& [key, value] : document.items())
            if (Strings::EqualsIgnoreCase(key, "Leagues") && value.is_array()) leagues = &value;
    // The type of the fallback decides the type read: 30 reads an int, false a bool. A missing or
    // null field gives the fallback, as does an entry that is not an object.
    const auto read = [](const Json& entry, std::string_view name, auto fallback) {
        if (entry.is_object())
            for (const auto& [key, value] : entry.items())
                if (Strings::EqualsIgnoreCase(key, name) && !value.is_null()) return value.get<decltype(fallback)>();
        return fallback;
    };
    if (leagues && !leagues->empty()) {
        // A group size outside 2 to 100 moves to the nearer bound, so 1 becomes 2 and 500 becomes
        // 100. The place counts are kept as they come; NextLeague takes zero or less as no such
        // zone.
        for (const Json& entry : *leagues)
            ladder.leagues.push_back({.groupSize = std::clamp(read(entry, "GroupSize", 30), 2, 100),
                                      .promotionPlaces = read(entry, "PromotionPlaces", 7),
                                      .promotionGuaranteed = read(entry, "PromotionGuaranteed", false),
                                      .demotionLastPlaces = read(entry, "DemotionLastPlaces", 0)});
        return ladder;
    }
    // Index 0 promotes everyone, 1 to 6 promote the first seven places and 7 promotes nobody; from
    // index 3 on, the last five go down.
    for (int i = 0; i < DefaultLeagueCount; ++i)
        ladder.leagues.push_back({.promotionPlaces = i == 0 || i == DefaultLeagueCount - 1 ? 0 : 7,
                                  .promotionGuaranteed = i == 0,
                                  .demotionLastPlaces = i >= 3 ? 5 : 0});
    return ladder;
}

// An index outside the ladder gives the nearest league, so one stored under a longer ladder still
// resolves after the configuration has shortened it.
const LeagueLadder::League& LeagueLadder::At(int index) const {
    return leagues.at(static_cast<size_t>(std::clamp(index, 0, Count() - 1)));
}

// Decides the league after a week from the seat's place and from `below`, the number of seats with
// fewer metres. Promotion is tested first, so a seat that lies in both zones of a small group goes
// up.
int LeagueLadder::NextLeague(int index, int place, int below) const {
    const League& league = At(index);
    const bool top = index >= Count() - 1;
    if (!top && (league.promotionGuaranteed || (league.promotionPlaces > 0 && place <= league.promotionPlaces)))
        return index + 1;
    // Counting the seats beneath keeps ties together: with five demotion places and the last six
    // seats tied, all six have 0 below and all six go down.
    if (index > 0 && league.demotionLastPlaces > 0 && below < league.demotionLastPlaces) return index - 1;
    return index;
}

// A row of league_groups. The size is fixed when the group opens, so a later change of the
// configuration leaves a running group as it is.
struct WeeklyLeagues::Group {
    int64_t id = 0;
    int week = 0;
    int league = 0;
    /// When the group opened: its recruiting runs from here to `recruitEndMs`, and its standings to the week's end.
    int64_t openedMs = 0;
    // Before this moment players may take seats and Add refuses metres; from it on, CurrentGroup
    // fills the seats that are free.
    int64_t recruitEndMs = 0;
    // Feeds the draws for the group's bots, so that a seat shows the same bot at each request.
    int64_t seed = 0;
    int size = 0;
    // Set once the free seats are filled, which also takes the group out of OpenGroupsSql.
    bool filled = false;
    // Set once the results are written; LockGroups and SettleFinishedWeeks then pass the group
    // over.
    bool settled = false;
};

// One line of the standings. Seats reads it from the seat and the player's profile, then works out
// `place` and `below`, which are not stored with the seat.
struct WeeklyLeagues::Seat {
    int number = 0;
    std::string player;
    /// "player", "seeded" or "bot".
    std::string kind;
    int64_t meters = 0;
    // For a seeded racer, the index of its name in SeededNames; for a bot, the number by which the
    // games choose one.
    int pick = 0;
    int avatar = 0;
    std::string nickname;
    int icon = 0;
    int place = 0;
    int below = 0;
};

// A longest flight of less than one metre is raised to one, so that a flight which counts in Add
// can bring at least something.
WeeklyLeagues::WeeklyLeagues(Database& database, LeagueLadder ladder, bool developer, int64_t longestFlightMeters)
    : _database(database), _ladder(std::move(ladder)), _developer(developer),
      _longestFlightMeters(std::max<int64_t>(1, longestFlightMeters)) {}

// The order of the steps matters. The shifted clock comes first, since the week numbers derive
// from it; the locks come before the groups are settled or filled; the player's row must exist
// before Seq, Join and Membership, which read it without checking for it; and finished weeks are
// settled before the operation, so that Join sees the league they led to.
Json WeeklyLeagues::Serve(const std::string& player, const Json& request, int64_t nowMs) {
    if (!request.is_object()) return Refusal("bad_request");
    _now = nowMs + ClockShift();
    LockGroups(_database, player);
    EnsurePlayer(player);
    SettleFinishedWeeks(player);
    const auto op = request.find("op");
    // A request without an "op" is the plain poll.
    if (op == request.end()) return State(player, request);
    if (!op->is_string()) return Refusal("bad_request");
    const std::string name = op->get<std::string>();
    if (name == "add") return Add(player, request);
    if (name == "claim") return Claim(player, request);
    if (name.starts_with("dev_")) return Developer(player, name, request);
    return Refusal("unknown_op");
}

// Gives a bot's metres from the arguments alone, so that nothing has to be stored or updated
// during the week. A time before the week gives 0 and one after it the full distance.
int64_t WeeklyLeagues::BotMeters(int64_t seed, int seat, int league, int64_t weekStartMs, int64_t atMs) {
    const double progress = std::clamp(static_cast<double>(atMs - weekStartMs) / WeekMs, 0.0, 1.0);
    // Some bots fly little all week; the others spread between a casual and a keen player's week.
    const double keenness = Draw(seed, seat, 1);
    // Keenness under 0.15 makes less than 600 metres before the league's strength is applied; 0.15
    // itself makes 18,375.
    const double week = keenness < 0.15 ? 4000 * keenness : 15'000 + 150'000 * keenness * keenness;
    // Each league up adds 35 percent of the lowest league's distance, so index 2 flies 1.7 times
    // as far.
    const double strength = 1 + 0.35 * league;
    // An exponent under 1 puts more of the distance early in the week, one above 1 more of it
    // late; the week's total stays the same.
    const double pace = 0.75 + 0.5 * Draw(seed, seat, 2);
    constexpr double Step = 25;
    // Rounded down to whole steps of 25 metres. Keenness 0.5 in league 0 makes 52,500 metres a
    // week; with pace 1, half way through the week, that is 26,250.
    return static_cast<int64_t>(std::floor(week * strength * std::pow(progress, pace) / Step) * Step);
}

namespace {

// LockGroups and Join both build their key here, since two requests exclude each other only when
// they lock the same text.
std::string GroupKey(std::string_view id) {
    return fmt::format("league group {}", id);
}

/// The open groups of a week's league that still have a free seat, the oldest first.
constexpr Database::Sql OpenGroupsSql =
    "SELECT g.id FROM league_groups g WHERE g.week = ? AND g.league = ? AND g.recruit_end_ms > ? AND g.filled = 0 AND "
    "(SELECT COUNT(*) FROM league_seats s WHERE s.group_id = g.id) < g.size ORDER BY g.id LIMIT 1";

} // namespace

// Locks in the order of the group ids, so that two requests which share several groups take them
// in the same sequence and do not wait for each other in a circle. The locks are needed because
// settling and filling write for the whole group, which a request of another player may be doing
// at the same moment.
void WeeklyLeagues::LockGroups(Database& database, const std::string& player) {
    for (const auto& row : database.Run("SELECT DISTINCT s.group_id FROM league_seats s JOIN league_groups g ON g.id = "
                                        "s.group_id WHERE s.player = ? AND g.settled = 0 ORDER BY s.group_id",
                                        {player}))
        database.Lock(GroupKey(row[0]));
}

// An existing row stays untouched, so this can run at each request.
void WeeklyLeagues::EnsurePlayer(const std::string& player) {
    _database.Run("INSERT INTO league_players (player) VALUES (?) ON CONFLICT DO NOTHING", {player});
}

// The developer shifts add up in one row, which applies to all players; without it the clock is
// not shifted.
int64_t WeeklyLeagues::ClockShift() {
    const auto rows = _database.Run("SELECT shift_ms FROM league_clock WHERE id = 1");
    return rows.empty() ? 0 : ToLong(rows[0][0]);
}

// Takes the leagues back to the unshifted time `nowMs`, and tells whether there was a shift to
// undo. The steps build on each other: leagues are restored from the results before those are
// deleted, `highest` is worked out from the results that remain, and seats go while their groups
// can still be looked up.
bool WeeklyLeagues::UndoDeveloperShift(int64_t nowMs) {
    if (ClockShift() == 0) return false;
    const int64_t week = WeekOf(nowMs);
    // A player goes back to the league of the first week that had not ended.
    _database.Run("UPDATE league_players SET league = (SELECT r.league FROM league_results r WHERE r.player = "
                  "league_players.player AND r.week >= ? ORDER BY r.week LIMIT 1) WHERE player IN "
                  "(SELECT player FROM league_results WHERE week >= ?)",
                  {week, week});
    _database.Run("DELETE FROM league_results WHERE week >= ?", {week});
    _database.Run(
        "UPDATE league_players SET highest = GREATEST(league, COALESCE((SELECT MAX(GREATEST(r.league, r.new_league)) "
        "FROM league_results r WHERE r.player = league_players.player), 0))");
    _database.Run("DELETE FROM league_seats WHERE group_id IN (SELECT id FROM league_groups WHERE week > ?)", {week});
    _database.Run("DELETE FROM league_groups WHERE week > ?", {week});
    // The shifted clock may have settled the current week early; opened again, it is settled anew
    // once it has really ended.
    _database.Run("UPDATE league_groups SET settled = 0 WHERE week = ?", {week});
    _database.Run("DELETE FROM league_clock");
    return true;
}

// Weeks count from 1, and the instant at which one ends belongs to the next: FirstWeekStartMs lies
// in week 1, FirstWeekStartMs + WeekMs in week 2.
int WeeklyLeagues::WeekOf(int64_t atMs) const {
    return static_cast<int>((atMs - FirstWeekStartMs) / WeekMs) + 1;
}

int WeeklyLeagues::Seq(const std::string& player) {
    return ToInt(_database.Run("SELECT seq FROM league_players WHERE player = ?", {player})[0][0]);
}

namespace {
// ReadGroup goes by position, so a column added or moved here has to change there and in
// SettleFinishedWeeks as well.
constexpr Database::Sql GroupColumns = "SELECT g.id, g.week, g.league, g.opened_ms, g.recruit_end_ms, g.seed, g.size, "
                                       "g.filled, g.settled FROM league_groups g JOIN league_seats s ON "
                                       "s.group_id = g.id WHERE s.player = ? AND g.week = ?";
} // namespace

/// A row of the columns that both group queries select, in their order.
WeeklyLeagues::Group WeeklyLeagues::ReadGroup(const Database::Row& row) {
    return {.id = ToLong(row[0]),
            .week = ToInt(row[1]),
            .league = ToInt(row[2]),
            .openedMs = ToLong(row[3]),
            .recruitEndMs = ToLong(row[4]),
            .seed = ToLong(row[5]),
            .size = ToInt(row[6]),
            .filled = row[7] == "1",
            .settled = row[8] == "1"};
}

// The player's group of the current week, or none without a seat. The first call after recruiting
// has ended also fills the free seats, so callers get either a group that still recruits or a full
// table.
std::optional<WeeklyLeagues::Group> WeeklyLeagues::CurrentGroup(const std::string& player) {
    const auto rows = _database.Run(GroupColumns, {player, static_cast<int64_t>(WeekOf(_now))});
    if (rows.empty()) return std::nullopt;
    Group group = ReadGroup(rows[0]);
    if (!group.filled && _now >= group.recruitEndMs) {
        FillFreeSeats(group);
        group.filled = true;
    }
    return group;
}

// Returns the group the player already has this week; otherwise seats the player in the oldest one
// with room, or in a new one. `fresh` skips the search, but a player who holds a seat never gets
// that far, so callers who want a new group call Leave first.
WeeklyLeagues::Group WeeklyLeagues::Join(const std::string& player, bool fresh) {
    if (auto group = CurrentGroup(player)) return *group;
    const int week = WeekOf(_now);
    const int league =
        std::clamp(ToInt(_database.Run("SELECT league FROM league_players WHERE player = ?", {player})[0][0]), 0,
                   _ladder.Count() - 1);
    std::string id;
    if (!fresh) {
        // Players who join one league in one week take turns, at every server, so that two never take one seat, nor
        // a group more than it has. The group found is locked too, and looked for again under its lock: one of its
        // players may have filled its free seats meanwhile, once its recruiting ended.
        _database.Lock(fmt::format("league seating {} {}", week, league));
        const std::initializer_list<Database::Value> open = {static_cast<int64_t>(week), static_cast<int64_t>(league),
                                                             _now};
        if (const auto found = _database.Run(OpenGroupsSql, open); !found.empty()) {
            _database.Lock(GroupKey(found[0][0]));
            if (const auto still = _database.Run(OpenGroupsSql, open); !still.empty() && still[0][0] == found[0][0])
                id = found[0][0];
        }
    }
    if (id.empty()) {
        // Recruiting stops with the week at the latest: a group opened an hour before the end
        // recruits for no more than that hour.
        const int64_t weekEnd = WeekStart(week) + WeekMs;
        const int64_t seed = static_cast<int64_t>(RandomGenerator(static_cast<uint64_t>(_now)).NextBits() >> 2);
        id = _database
                 .Run("INSERT INTO league_groups (week, league, opened_ms, recruit_end_ms, seed, size) "
                      "VALUES (?, ?, ?, ?, ?, ?) RETURNING id",
                      {static_cast<int64_t>(week), static_cast<int64_t>(league), _now,
                       std::min(_now + RecruitMs, weekEnd), seed, static_cast<int64_t>(_ladder.At(league).groupSize)})
                 .at(0)
                 .at(0);
    }
    // The new seat is the highest number plus one, starting at 1. In a group that others can join,
    // its lock keeps two players from working out the same number.
    _database.Run("INSERT INTO league_seats (group_id, seat, player, kind) VALUES (?, "
                  "(SELECT COALESCE(MAX(seat), 0) + 1 FROM league_seats WHERE group_id = ?), ?, 'player')",
                  {ToLong(id), ToLong(id), player});
    return *CurrentGroup(player);
}

// May seat the player, so a plain poll or an Add can open a group too. A player who has not asked
// gets the group they already sit in, or none.
std::optional<WeeklyLeagues::Group> WeeklyLeagues::Membership(const std::string& player) {
    // A player who asked once is placed again every week, as the games expect.
    if (_database.Run("SELECT join_requested FROM league_players WHERE player = ?", {player})[0][0] == "1")
        return Join(player, false);
    return CurrentGroup(player);
}

// Frees the seat of the current week alone; earlier weeks keep theirs, and the group stays even
// without players.
void WeeklyLeagues::Leave(const std::string& player) {
    if (const auto group = CurrentGroup(player))
        _database.Run("DELETE FROM league_seats WHERE group_id = ? AND player = ?", {group->id, player});
}

// Seats bots and seeded racers wherever no one sits and closes the group. The draws depend on the
// group's seed and the seat number, not on the time or on whose request came first.
void WeeklyLeagues::FillFreeSeats(const Group& group) {
    // Indexed by seat number, which starts at 1, so entry 0 stays unused.
    std::vector<bool> taken(static_cast<size_t>(group.size) + 1);
    // A seeded name sits at a table once.
    std::set<int64_t> seededPicks;
    for (const auto& row : _database.Run("SELECT seat, kind, pick FROM league_seats WHERE group_id = ?", {group.id})) {
        if (const int seat = ToInt(row[0]); seat >= 1 && seat <= group.size) taken[static_cast<size_t>(seat)] = true;
        if (row[1] == "seeded") seededPicks.insert(ToInt(row[2]));
    }
    const auto names = static_cast<int64_t>(SeededNames.size());
    int free = 0;
    for (int seat = 1; seat <= group.size; ++seat) {
        if (taken[static_cast<size_t>(seat)]) continue;
        // Counts free seats only: with players in seats 1 and 2 of ten, seats 5 and 8 become
        // seeded racers and the other six bots.
        const bool seeded = ++free % SeededEvery == 0;
        auto pick = static_cast<int64_t>(Draw(group.seed, seat, 3) * (seeded ? names : BotPicks));
        if (seeded) {
            // A name already at the table gives way to the next in the list, going round from the
            // last to the first. The step limit ends the search when all names are taken; one is
            // then used twice.
            for (int64_t step = 1; step < names && seededPicks.contains(pick); ++step)
                pick = (pick + 1) % names;
            seededPicks.insert(pick);
        }
        const auto avatar = static_cast<int64_t>(Draw(group.seed, seat, 4) * AvatarCount);
        _database.Run(
            "INSERT INTO league_seats (group_id, seat, kind, pick, avatar, nickname) VALUES (?, ?, ?, ?, ?, ?)",
            {group.id, static_cast<int64_t>(seat), seeded ? "seeded" : "bot", pick, avatar,
             seeded ? SeededNames[static_cast<size_t>(pick)] : ""});
    }
    _database.Run("UPDATE league_groups SET filled = 1 WHERE id = ?", {group.id});
}

// Works out the standings: players by their stored metres, the others by what BotMeters gives for
// `atMs`. That time is capped at the week's end, so a group settled weeks late is ranked as it
// stood then.
std::vector<WeeklyLeagues::Seat> WeeklyLeagues::Seats(const Group& group, int64_t atMs) {
    std::vector<Seat> seats;
    for (const auto& row :
         _database.Run("SELECT s.seat, COALESCE(s.player, ''), s.kind, s.meters, s.pick, s.avatar, "
                       "COALESCE(p.nickname, s.nickname), COALESCE(p.icon, s.avatar) FROM league_seats s "
                       "LEFT JOIN league_players p ON p.player = s.player WHERE s.group_id = ? ORDER BY s.seat",
                       {group.id})) {
        Seat seat{ToInt(row[0]), row[1], row[2], ToLong(row[3]), ToInt(row[4]), ToInt(row[5]), row[6], ToInt(row[7])};
        if (seat.kind != "player")
            seat.meters = BotMeters(group.seed, seat.number, group.league, WeekStart(group.week),
                                    std::min(atMs, WeekStart(group.week) + WeekMs));
        seats.push_back(std::move(seat));
    }
    // The rows arrive in seat order and the sort is stable, so tied seats keep the same order from
    // one answer to the next.
    std::ranges::stable_sort(seats, std::ranges::greater{}, &Seat::meters);
    // Dense places, so that the games and the server agree on who is in which zone.
    for (size_t i = 0; i < seats.size(); ++i)
        seats[i].place = i == 0 ? 1 : seats[i - 1].place + (seats[i].meters != seats[i - 1].meters ? 1 : 0);
    // Runs from the end, because a tied seat copies the count of the one after it. Metres of 500,
    // 400, 400 and 300 give places 1, 2, 2 and 3, with 3, 1, 1 and 0 seats below.
    for (size_t i = seats.size(); i-- > 0;)
        seats[i].below = i + 1 == seats.size()                    ? 0
                         : seats[i].meters != seats[i + 1].meters ? static_cast<int>(seats.size() - i - 1)
                                                                  : seats[i + 1].below;
    return seats;
}

// Settles the oldest week first, so that the league set by the latest one is what remains. Free
// seats are filled beforehand, since nobody may have looked at the group after its recruiting; the
// players would otherwise be ranked among themselves alone.
void WeeklyLeagues::SettleFinishedWeeks(const std::string& player) {
    for (const auto& row :
         _database.Run("SELECT g.id, g.week, g.league, g.opened_ms, g.recruit_end_ms, g.seed, g.size, g.filled, "
                       "g.settled FROM league_groups g JOIN league_seats s ON s.group_id = g.id "
                       "WHERE s.player = ? AND g.week < ? AND g.settled = 0 ORDER BY g.week",
                       {player, static_cast<int64_t>(WeekOf(_now))})) {
        Group group = ReadGroup(row);
        if (!group.filled) FillFreeSeats(group);
        Settle(group);
    }
}

// Writes the results of all players in the group, not just of the one whose request led here; the
// others find theirs at their next request.
void WeeklyLeagues::Settle(const Group& group) {
    const std::vector<Seat> seats = Seats(group, WeekStart(group.week) + WeekMs);
    const int64_t top = seats.empty() ? 0 : seats.front().meters;
    for (const Seat& seat : seats) {
        if (seat.kind != "player") continue;
        const int next = _ladder.NextLeague(group.league, seat.place, seat.below);
        // Has to be asked before the insert, whose own row would count as an earlier result.
        const bool first = _database.Run("SELECT 1 FROM league_results WHERE player = ?", {seat.player}).empty();
        _database.Run("INSERT INTO league_results (player, week, league, new_league, place, meters, top, "
                      "first_entry) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
                      {seat.player, static_cast<int64_t>(group.week), static_cast<int64_t>(group.league),
                       static_cast<int64_t>(next), static_cast<int64_t>(seat.place), seat.meters, top,
                       static_cast<int64_t>(first)});
        // The league goes up or down as computed, while `highest` can only rise.
        _database.Run("UPDATE league_players SET league = ?, highest = GREATEST(highest, ?) WHERE player = ?",
                      {static_cast<int64_t>(next), static_cast<int64_t>(next), seat.player});
    }
    _database.Run("UPDATE league_groups SET settled = 1 WHERE id = ?", {group.id});
}

// A result is listed until Claim marks it, so a player who was away for weeks gets them all, the
// oldest first.
Json WeeklyLeagues::Results(const std::string& player) {
    Json results = Json::array();
    for (const auto& row : _database.Run("SELECT week, league, new_league, place, meters, first_entry, top "
                                         "FROM league_results WHERE player = ? AND claimed = 0 ORDER BY week",
                                         {player}))
        results.push_back({{"week", ToInt(row[0])},
                           {"league", ToInt(row[1])},
                           {"newLeague", ToInt(row[2])},
                           {"place", ToInt(row[3])},
                           {"meters", ToLong(row[4])},
                           {"firstEntry", row[5] == "1"},
                           {"top", ToLong(row[6])}});
    return results;
}

// Without a group the answer holds just the seq, "joined" as false and the unclaimed results; with
// one it adds the league, the week and the ranked rows.
Json WeeklyLeagues::Snapshot(const std::string& player) {
    Json answer = {{"ok", true}, {"seq", Seq(player)}};
    const auto group = Membership(player);
    answer["joined"] = group.has_value();
    if (!group) {
        answer["results"] = Results(player);
        return answer;
    }
    const auto league = _database.Run("SELECT league, highest FROM league_players WHERE player = ?", {player});
    // The league shown is the one this week is played in, and the highest is never sent as lower
    // than that.
    answer["league"] = {{"index", group->league}, {"highest", std::max(ToInt(league[0][1]), group->league)}};
    answer["week"] = {{"number", group->week},
                      {"size", group->size},
                      {"group", std::to_string(group->id)},
                      // The group's own start, from which its recruiting runs: a group opened late in the week
                      // still shows its whole search.
                      {"startsAt", group->openedMs},
                      {"endsAt", WeekStart(group->week) + WeekMs},
                      {"recruitEndsAt", group->recruitEndMs},
                      {"now", _now}};
    Json rows = Json::array();
    for (const Seat& seat : Seats(*group, _now)) {
        Json row = {{"place", seat.place}, {"n", seat.number}, {"meters", seat.meters}};
        if (seat.kind == "bot") {
            row.update({{"bot", true}, {"pick", seat.pick}, {"avatar", seat.avatar}});
        } else {
            row.update({{"nickname", seat.nickname}, {"icon", seat.icon}});
            if (seat.player == player) row["me"] = true;
        }
        rows.push_back(std::move(row));
    }
    answer["rows"] = std::move(rows);
    answer["results"] = Results(player);
    return answer;
}

// Saves what the request carries before Snapshot reads it back. A nickname that is empty after
// cleaning leaves the old one, and a "join" of false does not withdraw an earlier wish.
Json WeeklyLeagues::State(const std::string& player, const Json& request) {
    if (const auto nickname = request.find("nickname"); nickname != request.end() && nickname->is_string())
        if (const std::string clean = CleanNickname(nickname->get<std::string>()); !clean.empty())
            _database.Run("UPDATE league_players SET nickname = ? WHERE player = ?", {clean, player});
    if (const auto icon = Integer(request, "icon"))
        _database.Run("UPDATE league_players SET icon = ? WHERE player = ?",
                      {std::clamp<int64_t>(*icon, 0, AvatarCount - 1), player});
    if (const auto join = request.find("join"); join != request.end() && join->is_boolean() && join->get<bool>())
        _database.Run("UPDATE league_players SET join_requested = 1 WHERE player = ?", {player});
    return Snapshot(player);
}

// Counts a batch of flights. `seq` runs on with the game's flights, so it tells a repeated batch
// from a new one and also gives its size: after 10, a seq of 13 stands for three flights. The seq
// is stored in full even when fewer metres were counted, so the same batch is not counted again.
Json WeeklyLeagues::Add(const std::string& player, const Json& request) {
    const auto meters = Integer(request, "meters");
    const auto seq = Integer(request, "seq");
    if (!meters || !seq || *meters < 0 || *seq < 1 || *seq > Vostrelin::LeagueBatch::MaxSeq)
        return Refusal("bad_request");
    // A batch that was counted before comes again when its answer was lost: it is answered, not counted.
    const int64_t last = Seq(player);
    if (*seq <= last) return Snapshot(player);
    // A batch's seq is the last one plus its flights. One that stands for more than a batch carries is counted as
    // the most that one carries, never refused: it comes from a game that kept counting from the seq of records
    // that this server no longer holds, or from one that sent all that it held, and would come again for ever.
    const int64_t flights = std::min(*seq - last, MaxFlightsPerAdd);
    // This may seat the player only now; the recruiting check then turns the batch away with its
    // seq not stored, so it can still count later.
    const auto group = Membership(player);
    // Flights during recruiting do not count; refused, the batch stays with the game and comes again later.
    if (group && _now < group->recruitEndMs) return Refusal("recruiting");
    if (group) {
        // No more flights than there was time for since the group began to count, after a few at once; none longer
        // than the longest course that the player has reached. The time that a game spent away still counts, so
        // that the flights it flew then come whole: an honest batch is never cut, it is what the game flew.
        const int64_t from = std::max(
            ToLong(_database.Run("SELECT flown_until_ms FROM league_players WHERE player = ?", {player})[0][0]),
            group->recruitEndMs - MaxFlightsAtOnce * MinFlightMs);
        // A counted flight uses up MinFlightMs of the time since `from`, and the rest is kept:
        // with time for five flights and a batch of two, three can still come. When `from` lies
        // ahead of the clock, no flight counts.
        const int64_t flown = std::min(flights, std::max<int64_t>(0, _now - from) / MinFlightMs);
        // The smallest bound wins: three flights with a longest of 2,000 metres let at most 6,000
        // through, whatever the batch claims.
        const int64_t counted = std::min({*meters, MaxAddMeters, flown * _longestFlightMeters});
        _database.Run("UPDATE league_players SET flown_until_ms = ? WHERE player = ?",
                      {from + flown * MinFlightMs, player});
        _database.Run("UPDATE league_seats SET meters = meters + ? WHERE group_id = ? AND player = ?",
                      {counted, group->id, player});
    }
    // Without a group nothing is counted, and the games count no flight until they have one.
    _database.Run("UPDATE league_players SET seq = ? WHERE player = ?", {*seq, player});
    return Snapshot(player);
}

// The result's row stays after the claim, so a game that lost the answer can ask again; it gets
// the same figures, with "repeated" set to tell them from a first claim.
Json WeeklyLeagues::Claim(const std::string& player, const Json& request) {
    const auto week = Integer(request, "week");
    if (!week) return Refusal("bad_request");
    const auto rows = _database.Run("SELECT week, league, new_league, place, meters, first_entry, top, claimed "
                                    "FROM league_results WHERE player = ? AND week = ?",
                                    {player, *week});
    if (rows.empty()) return Refusal("nothing_to_claim");
    const auto& row = rows[0];
    const bool repeated = row[7] == "1";
    if (!repeated)
        _database.Run("UPDATE league_results SET claimed = 1 WHERE player = ? AND week = ?", {player, *week});
    return {{"ok", true},
            {"repeated", repeated},
            {"claim",
             {{"week", ToInt(row[0])},
              {"league", ToInt(row[1])},
              {"newLeague", ToInt(row[2])},
              {"place", ToInt(row[3])},
              {"meters", ToLong(row[4])},
              {"firstEntry", row[5] == "1"},
              {"top", ToLong(row[6])}}}};
}

// Each operation that goes through ends in a Snapshot, which shows its effect at once.
Json WeeklyLeagues::Developer(const std::string& player, const std::string& op, const Json& request) {
    if (!_developer) return Refusal(DeveloperOperationsOff);
    if (op == "dev_meters") {
        const auto meters = Integer(request, "meters");
        if (!meters || *meters < 0 || *meters > MaxAddMeters) return Refusal("bad_request");
        // Seats the player without a join request, and the metres count at once: neither the
        // recruiting time nor Add's flight limits apply.
        const Group group = Join(player, false);
        _database.Run("UPDATE league_seats SET meters = meters + ? WHERE group_id = ? AND player = ?",
                      {*meters, group.id, player});
    } else if (op == "dev_league") {
        const auto league = Integer(request, "league");
        if (!league) return Refusal("bad_request");
        const int index = static_cast<int>(std::clamp<int64_t>(*league, 0, _ladder.Count() - 1));
        _database.Run("UPDATE league_players SET league = ?, highest = GREATEST(highest, ?) WHERE player = ?",
                      {static_cast<int64_t>(index), static_cast<int64_t>(index), player});
        // The seat has to go first, or Join would return the group of the old league.
        Leave(player);
        Join(player, true);
    } else if (op == "dev_shift") {
        const auto hours = request.find("hours");
        if (hours == request.end() || !hours->is_number() || !std::isfinite(hours->get<double>()) ||
            std::abs(hours->get<double>()) > MaxDevShiftHours)
            return Refusal("bad_request");
        // 1.5 hours make 5,400,000 milliseconds. They are added to the stored shift, so two shifts
        // of 24 hours make 48, and a negative one turns the clock back.
        const auto shift = static_cast<int64_t>(std::llround(hours->get<double>() * 3600 * 1000));
        _database.Run("INSERT INTO league_clock (id, shift_ms) VALUES (1, ?) "
                      "ON CONFLICT (id) DO UPDATE SET shift_ms = league_clock.shift_ms + excluded.shift_ms",
                      {shift});
        // Serve added the shift as it was before, so this request's clock moves too; the weeks
        // that this brings to an end are then settled in time for the answer.
        _now += shift;
        SettleFinishedWeeks(player);
    } else if (op == "dev_restart_group") {
        Leave(player);
        Join(player, true);
    } else if (op == "dev_reset") {
        // With the results gone as well, the next week settled counts as a first entry again.
        _database.Run("DELETE FROM league_seats WHERE player = ?", {player});
        _database.Run("DELETE FROM league_results WHERE player = ?", {player});
        _database.Run("DELETE FROM league_players WHERE player = ?", {player});
        // Snapshot reads the player's row, so a new one has to replace the one just deleted.
        EnsurePlayer(player);
    } else {
        return Refusal("unknown_op");
    }
    return Snapshot(player);
}

} // namespace Server
