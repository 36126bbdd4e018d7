/*
 * Calls the leagues' backend function and turns its JSON into typed answers. The state, add and
 * dev calls share SnapshotAsync, while a claim reads the answer itself; both rely on CallAsync for
 * the time limit, the logging and the first check of the answer. Parsing forgives single members,
 * which fall back to a default, but rejects a joined player's snapshot that lacks its league, week
 * or rows. Callers see an empty optional, or an unanswered claim, instead of an exception from the
 * call.
 */
#include "game/leagues/WeeklyLeaguesServer.h"

#include "game/backend/JsonMembers.h"
#include "game/backend/PlayFabSession.h"
#include "game/leagues/WeeklyLeaguesConfig.h"
#include "game/rules/LeagueBatch.h"
#include "game/rules/MultiplayerSettings.h"

namespace Vostrelin {

namespace {

using JsonMembers::Fits;

// Reads one member without failing: absent, null, unfit and wrongly typed values all give the
// fallback, so a caller can't tell them apart.
template <class T>
T Member(const Json& object, const char* key, T fallback) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return fallback;
    // The range is tested before the conversion: 5000000000 asked for as an int gives the fallback
    // instead of a mangled number. Bool counts as arithmetic in C++ and is left out, as a range
    // means nothing for it.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
        if (found->is_number() && !Fits<T>(*found)) return fallback;
    try {
        return found->get<T>();
    } catch (const std::exception&) {
        return fallback;
    }
}

/// What no game counts up to reads as absent: adding the game's own flights to it would overflow.
template <class T>
T Bounded(const Json& object, const char* key, T most) {
    // Out of range gives 0 and not the nearest limit: with a limit of 1000, 1000 stays, while 1001
    // and -1 become 0. Numbers too large for T have already become 0 in Member.
    const T value = Member<T>(object, key, 0);
    return value >= 0 && value <= most ? value : 0;
}

// Returns nothing instead of 0, because 0 is a real time, the start of 1970, and the caller needs
// to know when to use another field.
std::optional<int64_t> Milliseconds(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number() || !Fits<int64_t>(*found)) return std::nullopt;
    return found->get<int64_t>();
}

WeeklyLeagueSnapshotRow ParseRow(const Json& row) {
    WeeklyLeagueSnapshotRow parsed{.Place = Member(row, "place", 0),
                                   .Seat = Member(row, "n", 0),
                                   .Meters = Bounded<int64_t>(row, "meters", MaxLeagueMeters),
                                   .IsPlayer = Member(row, "me", false),
                                   .IsBot = Member(row, "bot", false),
                                   .Pick = Member(row, "pick", 0),
                                   .Avatar = Member(row, "avatar", 0),
                                   .Icon = Member(row, "icon", 0)};
    // The name goes through the sanitiser before it is stored; a missing or non-text one leaves
    // the row's default.
    if (const auto nickname = row.find("nickname"); nickname != row.end() && nickname->is_string())
        parsed.Nickname = MultiplayerSettings::SanitizeNickname(nickname->get<std::string>());
    return parsed;
}

} // namespace

std::optional<WeeklyLeagueServerResult> WeeklyLeagueServerResult::Parse(const Json& token) {
    // The week is the one member a result must have; without it the entry is dropped, while other
    // gaps read as 0 or false.
    if (!token.is_object() || !token.contains("week")) return std::nullopt;
    return WeeklyLeagueServerResult{.Week = Member(token, "week", 0),
                                    .League = Member(token, "league", 0),
                                    .NewLeague = Member(token, "newLeague", 0),
                                    .Place = Member(token, "place", 0),
                                    .Meters = Member<int64_t>(token, "meters", 0),
                                    .FirstEntry = Member(token, "firstEntry", false),
                                    .Top = Member<int64_t>(token, "top", 0)};
}

DateTime WeeklyLeagueSnapshot::Utc(std::optional<int64_t> milliseconds) {
    return milliseconds ? DateTime::FromUnixMilliseconds(*milliseconds) : DateTime();
}

std::optional<WeeklyLeagueSnapshot> WeeklyLeagueSnapshot::Parse(const Json& data) {
    if (!data.is_object()) return std::nullopt;
    WeeklyLeagueSnapshot snapshot;
    snapshot.Joined = Member(data, "joined", false);
    // A player who hasn't joined gets a snapshot with the rest at its defaults. That is a good
    // answer, unlike nullopt, which means the data is malformed.
    if (!snapshot.Joined) return snapshot;
    const auto league = data.find("league"), week = data.find("week"), rows = data.find("rows");
    if (league == data.end() || !league->is_object() || week == data.end() || !week->is_object() ||
        rows == data.end() || !rows->is_array())
        return std::nullopt;
    snapshot.LeagueIndex = Member(*league, "index", 0);
    // Falls back to the current league, so that a missing value doesn't read as league 0 for a
    // player who is higher up.
    snapshot.HighestLeagueIndex = Member(*league, "highest", snapshot.LeagueIndex);
    snapshot.WeekNumber = Member(*week, "number", 0);
    // The fallback counts every entry of the array, including those the loop below skips for not
    // being objects.
    snapshot.GroupSize = Member(*week, "size", static_cast<int>(rows->size()));
    if (const auto group = week->find("group"); group != week->end() && group->is_string())
        snapshot.GroupId = group->get<std::string>();
    snapshot.Seq = Bounded(data, "seq", LeagueBatch::MaxSeq);
    const std::optional<int64_t> starts = Milliseconds(*week, "startsAt");
    snapshot.WeekStartUtc = Utc(starts);
    snapshot.WeekEndUtc = Utc(Milliseconds(*week, "endsAt"));
    const std::optional<int64_t> recruitEnds = Milliseconds(*week, "recruitEndsAt");
    // Without an end of its own, recruiting ends when the week starts. If both are missing, the
    // time is a default DateTime.
    snapshot.RecruitEndUtc = Utc(recruitEnds ? recruitEnds : starts);
    snapshot.ServerNowUtc = Utc(Milliseconds(*week, "now"));
    // A malformed row is skipped and the others are kept, so Rows can be shorter than the array.
    for (const Json& row : *rows)
        if (row.is_object()) snapshot.Rows.push_back(ParseRow(row));
    // Results are optional: their absence leaves the list empty and doesn't reject the snapshot.
    if (const auto results = data.find("results"); results != data.end() && results->is_array())
        for (const Json& result : *results)
            if (auto parsed = WeeklyLeagueServerResult::Parse(result)) snapshot.Results.push_back(*parsed);
    return snapshot;
}

Task<std::optional<WeeklyLeagueSnapshot>> WeeklyLeaguesServer::StateAsync(bool join, std::string nickname, int icon) {
    // Sends no "op"; CallAsync names such a call "state" in its log lines.
    return SnapshotAsync({{"join", join}, {"nickname", std::move(nickname)}, {"icon", icon}});
}

Task<std::optional<WeeklyLeagueSnapshot>> WeeklyLeaguesServer::AddAsync(int64_t meters, int seq) {
    return SnapshotAsync({{"op", "add"}, {"meters", meters}, {"seq", seq}});
}

// Answered tells a settled claim from one whose outcome is unknown. No answer, or a refusal other
// than the one below, leaves it false.
Task<WeeklyLeagueClaim> WeeklyLeaguesServer::ClaimAsync(int week) {
    const std::optional<Json> answer = co_await CallAsync({{"op", "claim"}, {"week", week}});
    if (!answer) co_return WeeklyLeagueClaim{};
    if (!Member(*answer, "ok", false)) {
        // This refusal is a definite answer, so it comes back as Answered with no Result.
        if (Member<std::string>(*answer, "error", "") == "nothing_to_claim")
            co_return WeeklyLeagueClaim{.Answered = true};
        co_return WeeklyLeagueClaim{};
    }
    const auto claim = answer->find("claim");
    co_return WeeklyLeagueClaim{.Answered = true,
                                .Result =
                                    claim == answer->end() ? std::nullopt : WeeklyLeagueServerResult::Parse(*claim),
                                .Repeated = Member(*answer, "repeated", false)};
}

Task<std::optional<WeeklyLeagueSnapshot>> WeeklyLeaguesServer::DevAsync(Json args) {
    return SnapshotAsync(std::move(args));
}

Task<std::optional<WeeklyLeagueSnapshot>> WeeklyLeaguesServer::SnapshotAsync(Json args) {
    const std::optional<Json> answer = co_await CallAsync(std::move(args));
    // A refusal was already logged by CallAsync, so it passes quietly here; the warning below is
    // for answers that were accepted but can't be parsed.
    if (!answer || !Member(*answer, "ok", false)) co_return std::nullopt;
    std::optional<WeeklyLeagueSnapshot> snapshot = WeeklyLeagueSnapshot::Parse(*answer);
    if (!snapshot) Log::Warning("{} {}: an answer that does not parse", LogTag, FunctionName);
    co_return snapshot;
}

Task<std::optional<Json>> WeeklyLeaguesServer::CallAsync(Json args) {
    // Read first, because the arguments are moved into the call below and the log lines still need
    // the name.
    const std::string op = Member<std::string>(args, "op", "state");
    auto limit = CancellationSource();
    // The session gets a token that this timer cancels, which is why a cancelled call is reported
    // as no answer in time.
    limit.CancelAfter(CallSeconds);
    const auto call =
        co_await _session.ExecuteAsync(FunctionName, std::move(args), BackendTransport::Function, limit.Token())
            .Settled();
    if (call.WasCancelled()) {
        Log::Warning("{} {} {}: no answer in {} s", LogTag, FunctionName, op, CallSeconds);
        co_return std::nullopt;
    }
    if (call.Failed()) {
        Log::Warning("{} {} {}: {}", LogTag, FunctionName, op, DescribeException(call.Error()));
        co_return std::nullopt;
    }
    const BackendCallResult& result = call.Value();
    const bool isObject = result.Data.is_object();
    const std::string error = isObject ? Member<std::string>(result.Data, "error", "") : "";
    // Asks for the presence of "ok", not its value: an answer without it isn't one of this
    // function's, whatever the transport reported.
    if (!result.IsOk() || !isObject || !result.Data.contains("ok")) {
        Log::Warning("{} {} {}: {} {} {}", LogTag, FunctionName, op, EnumName(result.Status), result.Error, error);
        co_return std::nullopt;
    }
    // A refusal is logged but still returned, since ClaimAsync has to read its error to recognise
    // an empty claim.
    if (!Member(result.Data, "ok", false))
        Log::Warning("{} {} {}: {} {} {}", LogTag, FunctionName, op, EnumName(result.Status), result.Error, error);
    // Treated like no answer at all, so callers don't take a failure on the server for a decision
    // about the request.
    if (error == "server_error") co_return std::nullopt;
    co_return result.Data;
}

} // namespace Vostrelin
