#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Game.h"

namespace Vostrelin {

class PlayFabSession;

/// One finished week of the player, as the server reports it.
struct WeeklyLeagueServerResult {
    int Week = 0;
    int League = 0;
    int NewLeague = 0;
    int Place = 0;
    int64_t Meters = 0;
    bool FirstEntry = false;
    /// The winner's metres.
    int64_t Top = 0;

    /// Nothing unless an object with "week".
    static std::optional<WeeklyLeagueServerResult> Parse(const Json& token);
};

struct WeeklyLeagueSnapshotRow {
    int Place = 0;
    /// The participant's seat in the group: its identity.
    int Seat = 0;
    int64_t Meters = 0;
    bool IsPlayer = false;
    bool IsBot = false;
    /// A bot's index into the bot names.
    int Pick = 0;
    int Avatar = 0;
    /// Cleaned of angle brackets and control characters: names come from other players.
    std::optional<std::string> Nickname;
    int Icon = 0;
};

/// The player's group and week as the server sees them.
struct WeeklyLeagueSnapshot {
    bool Joined = false;
    int LeagueIndex = 0;
    int HighestLeagueIndex = 0;
    int WeekNumber = 0;
    int GroupSize = 0;
    std::optional<std::string> GroupId;
    int Seq = 0;
    DateTime WeekStartUtc;
    DateTime WeekEndUtc;
    DateTime RecruitEndUtc;
    DateTime ServerNowUtc;
    std::vector<WeeklyLeagueSnapshotRow> Rows;
    std::vector<WeeklyLeagueServerResult> Results;

    /// Nothing for an answer that is joined and lacks its objects.
    static std::optional<WeeklyLeagueSnapshot> Parse(const Json& data);
    /// The zero instant for none.
    static DateTime Utc(std::optional<int64_t> milliseconds);
};

/// The answer to a claim. By default: not answered.
struct WeeklyLeagueClaim {
    bool Answered = false;
    std::optional<WeeklyLeagueServerResult> Result;
    bool Repeated = false;
};

/// The backend function's production and development twins; the game always talks to production, and the saved
/// record of the leagues carries the same mark.
struct WeeklyLeaguesEnvironment {
    static constexpr char ProdFunctionName[] = "LeaguesProd";
    static constexpr char DevFunctionName[] = "LeaguesDev";
    static constexpr const char* FunctionName = ProdFunctionName;

    static std::string PrefsKey(std::string_view baseKey) { return std::string(baseKey) + ".Prod"; }
};

/// The client of the backend function "LeaguesProd". Every call is one attempt of at most 10 s; a failure is logged
/// and answered with nothing.
class WeeklyLeaguesServer {
public:
    static constexpr char LogTag[] = "[WeeklyLeagues]";
    static constexpr double CallSeconds = 10;
    static constexpr const char* FunctionName = WeeklyLeaguesEnvironment::FunctionName;

    explicit WeeklyLeaguesServer(PlayFabSession& session) : _session(session) {}

    Task<std::optional<WeeklyLeagueSnapshot>> StateAsync(bool join, std::string nickname, int icon);
    Task<std::optional<WeeklyLeagueSnapshot>> AddAsync(int64_t meters, int seq);
    Task<WeeklyLeagueClaim> ClaimAsync(int week);
    /// A developer operation, named by its "op".
    Task<std::optional<WeeklyLeagueSnapshot>> DevAsync(Json args);
    Task<std::optional<WeeklyLeagueSnapshot>> SnapshotAsync(Json args);
    /// The answer object, also a refusal; nothing on a failure or a "server_error".
    Task<std::optional<Json>> CallAsync(Json args);

private:
    PlayFabSession& _session;
};

} // namespace Vostrelin
