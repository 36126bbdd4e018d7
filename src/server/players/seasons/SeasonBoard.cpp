/*
 * Ranks players and seeded racers by trophies within numbered seasons that follow one another on a
 * clock kept in the database. Constructing a board first brings that clock up to its moment, and
 * new scores then go to the season found running. Requests are answered from the stored scores:
 * the board around a player, a page of a season, or the claim of a finished one. Position is a
 * strict order that decides who is on the board, while place is shared by equal trophies. Finished
 * seasons gain no more scores, so a claim can be worked out again from the same rows.
 */
#include "server/players/seasons/SeasonBoard.h"

#include "server/players/FunctionHelpers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Server {
namespace {

using namespace Engine;

/// A seeded racer's entrant, which no player id can be: ids are hexadecimal.
std::string SeededEntrant(int index) {
    return "seed:" + std::to_string(index);
}

// A missing key and a value that is not a string both give an empty string, so a numeric "op" ends
// as an unknown one.
std::string Text(const Json& request, const char* key) {
    const auto found = request.find(key);
    return found != request.end() && found->is_string() ? found->get<std::string>() : std::string();
}

/// The entrants ahead of one: more trophies, or as many reached earlier, or as early with a smaller entrant.
constexpr Database::Sql AheadSql =
    "SELECT COUNT(*) FROM season_scores o, season_scores m WHERE m.version = ? AND m.entrant = ? "
    "AND o.version = m.version AND (o.trophies > m.trophies OR (o.trophies = m.trophies AND "
    "(o.at_ms < m.at_ms OR (o.at_ms = m.at_ms AND o.entrant < m.entrant))))";

} // namespace

// The board keeps this one moment for its whole life. Roll has to run here, as every other method
// relies on the version and start that it sets.
SeasonBoard::SeasonBoard(Database& database, int64_t nowMs) : _database(database), _now(nowMs) {
    Roll();
}

void SeasonBoard::Lock() {
    // The flag is set on the first call, so EndSeason can lock and then call Roll without locking
    // a second time.
    if (std::exchange(_locked, true)) return;
    _database.Lock("season clock");
}

void SeasonBoard::Roll() {
    // Nearly every call finds the season running and seeded, and changes nothing of it. One that has to change it
    // locks it first, and reads it again, as another server may have changed it meanwhile.
    constexpr Database::Sql ClockSql = "SELECT version, started_ms FROM season_clock WHERE id = 1";
    auto clock = _database.Run(ClockSql);
    // The seeded mark is checked too, so a season whose clock row exists but whose racers are
    // missing still goes the long way.
    if (!clock.empty() && _now < ToLong(clock[0][1]) + SeasonMs &&
        !_database.Run("SELECT 1 FROM season_seeded WHERE version = ?", {ToLong(clock[0][0])}).empty()) {
        _version = ToLong(clock[0][0]);
        _startedMs = ToLong(clock[0][1]);
        return;
    }
    // When EndSeason holds the lock already, the clock was read under it and needs no second
    // reading.
    if (!_locked) {
        Lock();
        clock = _database.Run(ClockSql);
    }
    if (clock.empty()) {
        _version = 0;
        _startedMs = _now;
        _database.Run("INSERT INTO season_clock (id, version, started_ms) VALUES (1, 0, ?)", {_now});
    } else {
        _version = ToLong(clock[0][0]);
        _startedMs = ToLong(clock[0][1]);
        // Seasons that passed while nobody asked end one after the other, each as long as the others.
        if (_now >= _startedMs + SeasonMs) {
            // Whole seasons only: two and a half seasons after the start, passed is 2, the version
            // grows by 2, and the new start lies half a season back. Adding to the old start
            // instead of taking the present moment keeps the seasons' boundaries in step.
            const int64_t passed = (_now - _startedMs) / SeasonMs;
            _version += passed;
            _startedMs += passed * SeasonMs;
            _database.Run("UPDATE season_clock SET version = ?, started_ms = ? WHERE id = 1", {_version, _startedMs});
        }
    }
    // Only the season now running is seeded; those skipped in between get no racers.
    Seed(_version);
}

void SeasonBoard::Seed(int64_t version) {
    // The mark makes a second call for the same version do nothing.
    if (!_database.Run("SELECT 1 FROM season_seeded WHERE version = ?", {version}).empty()) return;
    // Most seeded racers have run a few races; a handful have run a season's worth.
    const std::vector<std::string> nicknames = SeededNicknames(version + 101, 3, Seeded);
    for (int i = 0; i < Seeded; ++i) {
        // The cube pushes most draws towards zero. A draw of 0.5 gives a skill of 0.125 and so 81
        // trophies; with another 0.5 for the matches, they come to 1 + 40 + 12 = 53.
        const double skill = std::pow(Draw(version + 101, i, 1), 3.0);
        const int64_t trophies = 1 + static_cast<int64_t>(std::lround(skill * 640));
        const int64_t matches = 1 + trophies / 2 + static_cast<int64_t>(Draw(version + 101, i, 2) * 24);
        const std::string& nickname = nicknames[static_cast<size_t>(i)];
        // The time of 0 puts a seeded racer ahead of a player with equal trophies, as ties go to
        // the earlier time.
        _database.Run("INSERT INTO season_scores (version, entrant, nickname, icon, trophies, matches, at_ms) "
                      "VALUES (?, ?, ?, ?, ?, ?, 0) ON CONFLICT DO NOTHING",
                      {version, SeededEntrant(i), nickname,
                       static_cast<int64_t>(Draw(version + 101, i, 4) * AvatarCount), trophies, matches});
    }
    // Written after the rows, since Roll takes this mark as proof that the season needs no more
    // seeding.
    _database.Run("INSERT INTO season_seeded (version) VALUES (?)", {version});
}

void SeasonBoard::Record(const std::string& player, int trophies, int races) {
    // A race without trophies still counts and puts the player on the board with zero; only a call
    // with neither is dropped.
    if (trophies <= 0 && races <= 0) return;
    const auto name = _database.Run("SELECT nickname, icon FROM season_players WHERE player = ?", {player});
    const std::string nickname = name.empty() ? std::string() : name[0][0];
    const int64_t icon = name.empty() ? 0 : ToLong(name[0][1]);
    // An existing row has its amounts added to and keeps its name, which Rename looks after. The
    // time moves only when trophies are gained: of two players on 10 trophies, the earlier one
    // stays ahead even after another race that brings none.
    _database.Run(
        "INSERT INTO season_scores (version, entrant, player, nickname, icon, trophies, matches, at_ms) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (version, entrant) DO UPDATE SET "
        "trophies = LEAST(2147483647, season_scores.trophies + excluded.trophies), "
        "matches = LEAST(2147483647, season_scores.matches + excluded.matches), "
        "at_ms = CASE WHEN excluded.trophies > 0 THEN excluded.at_ms ELSE season_scores.at_ms END",
        {_version, player, player, nickname, icon, int64_t{std::max(0, trophies)}, int64_t{std::max(0, races)}, _now});
}

void SeasonBoard::Rename(const std::string& player, const Json& request) {
    const std::string nickname = CleanNickname(Text(request, "nickname"));
    // A request without an icon sets icon 0, and a number out of range goes to the nearest valid
    // one.
    const int64_t icon = std::clamp<int64_t>(Integer(request, "icon").value_or(0), 0, AvatarCount - 1);
    _database.Run("INSERT INTO season_players (player, nickname, icon) VALUES (?, ?, ?) ON CONFLICT (player) "
                  "DO UPDATE SET nickname = excluded.nickname, icon = excluded.icon",
                  {player, nickname, icon});
    // The running season shows the name of now; a finished one keeps the name it ended with, or takes the first known.
    _database.Run(
        "UPDATE season_scores SET nickname = ?, icon = ? WHERE entrant = ? AND (version = ? OR nickname = '')",
        {nickname, icon, player, _version});
}

std::optional<SeasonBoard::Standing> SeasonBoard::StandingOf(int64_t version, const std::string& entrant) {
    const auto row = _database.Run("SELECT trophies, matches FROM season_scores WHERE version = ? AND entrant = ?",
                                   {version, entrant});
    // This has to come before the count: for an entrant without a row AheadSql counts nobody,
    // which would read as first position.
    if (row.empty()) return std::nullopt;
    Standing standing;
    standing.trophies = ToInt(row[0][0]);
    standing.matches = ToInt(row[0][1]);
    // With trophies of 50, 40, 40 and 30 the positions are 1, 2, 3 and 4, but the places are 1, 2,
    // 2 and 4.
    standing.position = ToInt(_database.Run(AheadSql, {version, entrant})[0][0]) + 1;
    standing.place = ToInt(_database.Run("SELECT COUNT(*) FROM season_scores WHERE version = ? AND trophies > ?",
                                         {version, int64_t{standing.trophies}})[0][0]) +
                     1;
    return standing;
}

int SeasonBoard::Count(int64_t version) {
    return std::min(SizeLimit,
                    ToInt(_database.Run("SELECT COUNT(*) FROM season_scores WHERE version = ?", {version})[0][0]));
}

Json SeasonBoard::Rows(int64_t version, int start, int count) {
    Json rows = Json::array();
    // The last row is cut at the limit: if that were 1000, a start of 990 with a count of 50 would
    // give the 11 rows from 990 to 1000. A count of zero leaves last before start and so returns
    // no rows.
    const int last = std::min(start + count - 1, SizeLimit);
    if (start < 1 || start > last) return rows;
    int position = start;
    int place = 0;
    int placeTrophies = -1;
    // This order must match AheadSql, or a player's position would not agree with the row shown
    // there.
    for (const auto& row :
         _database.Run("SELECT nickname, icon, trophies, matches FROM season_scores WHERE "
                       "version = ? ORDER BY trophies DESC, at_ms, entrant LIMIT ? OFFSET ?",
                       {version, static_cast<int64_t>(last - start + 1), static_cast<int64_t>(start - 1)})) {
        const int trophies = ToInt(row[2]);
        // The place is asked for once per run of equal trophies. It cannot be taken from the
        // position, as a page may begin in the middle of a tie.
        if (trophies != placeTrophies) {
            placeTrophies = trophies;
            place = ToInt(_database.Run("SELECT COUNT(*) FROM season_scores WHERE version = ? AND trophies > ?",
                                        {version, int64_t{trophies}})[0][0]) +
                    1;
        }
        // "rank" is the position here and in the board's "me", but the shared place in
        // "lastSeason" and in a claim.
        rows.push_back({{"rank", position++},
                        {"place", place},
                        {"nickname", row[0]},
                        {"icon", ToInt(row[1])},
                        {"matches", ToInt(row[3])},
                        {"trophies", trophies}});
    }
    return rows;
}

Json SeasonBoard::Serve(const std::string& player, const Json& request, bool developer) {
    if (!request.is_object()) return Refusal("bad_request");
    if (!request.contains("op")) return Board(player, request);
    const std::string op = Text(request, "op");
    if (op == "page") return Page(request);
    if (op == "claim") return Claim(player, request);
    if (op == "dev_end_season") return EndSeason(developer);
    return Refusal("unknown_op");
}

Json SeasonBoard::LastSeason(const std::string& player) {
    // The oldest finished season not yet claimed that the player ended on the board. One ended beyond it can never be
    // claimed, so it is passed over rather than hide the seasons after it.
    for (const auto& row : _database.Run("SELECT s.version FROM season_scores s WHERE s.entrant = ? AND s.version < ? "
                                         "AND NOT EXISTS (SELECT 1 FROM season_claims c WHERE c.player = s.entrant "
                                         "AND c.version = s.version) ORDER BY s.version",
                                         {player, _version})) {
        const int64_t version = ToLong(row[0]);
        // The limit is the same as in Claim, so a season offered here is one that Claim accepts.
        if (const auto standing = StandingOf(version, player); standing && standing->position <= SizeLimit)
            return {{"rank", standing->place}, {"version", version}, {"position", standing->position}};
    }
    return nullptr;
}

Json SeasonBoard::Board(const std::string& player, const Json& request) {
    // Comes before the rows are read, so that the answer already shows the new name.
    Rename(player, request);
    const int players = Count(_version);
    Json board = {{"version", _version},
                  {"players", players},
                  {"endsIn", std::max<int64_t>(0, (_startedMs + SeasonMs - _now + 999) / 1000)}};
    Json rows = Rows(_version, 1, Block);
    const auto standing = StandingOf(_version, player);
    if (standing && standing->position <= SizeLimit) {
        // A player further down also gets the block that holds them: with blocks of 50, position
        // 73 brings rows 51 to 100. Within the first block nothing is added, as the rows would
        // appear twice.
        if (standing->position > Block)
            for (Json& row : Rows(_version, (standing->position - 1) / Block * Block + 1, Block))
                rows.push_back(std::move(row));
        const auto name = _database.Run("SELECT nickname, icon FROM season_scores WHERE version = ? AND entrant = ?",
                                        {_version, player});
        board["me"] = {{"rank", standing->position}, {"place", standing->place},     {"nickname", name[0][0]},
                       {"icon", ToInt(name[0][1])},  {"matches", standing->matches}, {"trophies", standing->trophies}};
        // The next place up: the fewest trophies that still beat the player's.
        const auto next = _database.Run("SELECT MIN(trophies) FROM season_scores WHERE version = ? AND trophies > ?",
                                        {_version, int64_t{standing->trophies}});
        // MIN over no rows still returns one row, with a null in it, so the field is checked as
        // well. The leader, and those level with the leader, get no "next".
        if (!next.empty() && !next[0][0].empty()) {
            const int trophies = ToInt(next[0][0]);
            const int place = ToInt(_database.Run("SELECT COUNT(*) FROM season_scores WHERE version = ? AND "
                                                  "trophies > ?",
                                                  {_version, int64_t{trophies}})[0][0]) +
                              1;
            board["next"] = {{"place", place}, {"trophies", trophies}};
        }
    } else {
        // "beyond" is the limit for a player ranked past it, and the number of entrants for one
        // who has no score this season.
        board["outside"] = {{"matches", standing ? standing->matches : 0},
                            {"trophies", standing ? standing->trophies : 0},
                            {"beyond", standing ? SizeLimit : players}};
    }
    board["rows"] = std::move(rows);
    if (Json last = LastSeason(player); !last.is_null()) board["lastSeason"] = std::move(last);
    return {{"ok", true}, {"leaderboard", std::move(board)}};
}

Json SeasonBoard::Page(const Json& request) {
    const auto start = Integer(request, "start");
    const auto count = Integer(request, "count");
    const auto version = Integer(request, "version");
    // Any season from 0 up to the running one can be paged through, finished ones included.
    if (!start || *start < 1 || !count || *count < 1 || !version || *version < 0 || *version > _version)
        return Refusal("bad_request");
    Json board = {{"version", *version}, {"players", Count(*version)}};
    // The start is compared while still 64 bits wide, so a huge one gives an empty page instead of
    // being cut down to some other number.
    board["rows"] = *start > SizeLimit ? Json::array()
                                       : Rows(*version, static_cast<int>(*start),
                                              static_cast<int>(std::min<int64_t>(*count, MaxPage)));
    return {{"ok", true}, {"leaderboard", std::move(board)}};
}

Json SeasonBoard::Claim(const std::string& player, const Json& request) {
    const auto version = Integer(request, "version");
    if (!version || *version < 0 || *version > _version) return Refusal("bad_request");
    // A running season's standing can still change, so it cannot be claimed yet.
    if (*version == _version) return Refusal("season_running");
    const auto standing = StandingOf(*version, player);
    if (!standing || standing->position > SizeLimit) return Refusal("no_claim");
    // A repeated claim writes nothing and returns the same standing, marked as repeated, so a game
    // that lost the first answer can ask again.
    const bool repeated =
        !_database.Run("SELECT 1 FROM season_claims WHERE player = ? AND version = ?", {player, *version}).empty();
    if (!repeated)
        _database.Run("INSERT INTO season_claims (player, version, claimed_ms) VALUES (?, ?, ?)",
                      {player, *version, _now});
    return {{"ok", true},
            {"repeated", repeated},
            {"claim",
             {{"rank", standing->place},
              {"position", standing->position},
              {"trophies", standing->trophies},
              {"matches", standing->matches}}}};
}

Json SeasonBoard::EndSeason(bool developer) {
    if (!developer) return Refusal(DeveloperOperationsOff);
    // The lock comes before Roll, so the version read there cannot be moved by another server that
    // takes the same lock before it is raised below.
    Lock();
    Roll();
    // Taken after Roll: if the stored season had already run out, the one ended here is its
    // successor that is running now.
    const int64_t ended = _version;
    _version += 1;
    // The new season starts at this moment, so later boundaries are counted from here and no
    // longer from the old start.
    _startedMs = _now;
    _database.Run("UPDATE season_clock SET version = ?, started_ms = ? WHERE id = 1", {_version, _startedMs});
    Seed(_version);
    return {{"ok", true}, {"ended", ended}};
}

} // namespace Server
