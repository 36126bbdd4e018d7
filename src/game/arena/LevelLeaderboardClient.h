#pragma once

#include "game/arena/LevelBoard.h"
#include "game/backend/BackendCallResult.h"

namespace Vostrelin {

class PlayFabSession;
class IRemoteConfigProvider;
class MultiplayerService;
class LevelsDatabase;

/// The backend function of the boards, and its twin on the development backend. Every call goes to the production one.
struct LevelLeaderboardEnvironment {
    static constexpr char ProdFunctionName[] = "ZuvurOdezoRida";
    static constexpr char DevFunctionName[] = "RodavAzovoZov";
    static constexpr const char* FunctionName() { return ProdFunctionName; }
};

/// The only code that talks to the backend function "ZuvurOdezoRida". It never throws for the network, time-outs,
/// the backend or the format: every outcome is a board, and cities that it could not learn are left out of ranks.
/// Answers stay fresh for `RankCacheSeconds` of real time.
class LevelLeaderboardClient {
public:
    static constexpr char LogTag[] = "[LevelLeaderboard]";
    static constexpr const char* FunctionName = LevelLeaderboardEnvironment::FunctionName();
    static constexpr int Attempts = 3;
    static constexpr double AttemptSecondsDefault = 6;
    static constexpr double RetryPauseSecondsDefault = 1;
    static constexpr double ThrottledPauseFactor = 3;
    static constexpr int RanksPerRequest = 10;
    static constexpr double DefaultCacheSeconds = 300;

    using Call = std::function<Task<BackendCallResult>(std::string, Json, CancellationToken)>;
    struct Dependencies {
        Call call;
        std::function<double()> clock;
        double attemptSeconds = AttemptSecondsDefault;
        double pauseSeconds = RetryPauseSecondsDefault;
        std::function<double()> cacheSeconds = [] { return DefaultCacheSeconds; };
        std::function<std::string()> nickname = [] { return std::string(); };
        std::function<int()> icon = [] { return 0; };
        std::function<int(int)> boardOf = [](int level) { return level; };
        std::function<std::string(int)> slotName = [](int) { return std::string(); };
        std::function<std::string()> build = [] { return std::string(); };
    };

    LevelLeaderboardClient(PlayFabSession& session, IRemoteConfigProvider& config, MultiplayerService& profile,
                           LevelsDatabase& levels);
    explicit LevelLeaderboardClient(Dependencies&& dependencies) : _d(std::move(dependencies)) {}

    Task<LevelBoard> SubmitAsync(int level, int timeMs, std::string layout, CancellationToken ct);
    Task<LevelBoard> GetBoardAsync(int level, CancellationToken ct);
    Task<LevelBoard> GetPageAsync(int level, int start, int count, CancellationToken ct);
    /// Cities whose rank could not be learnt are absent; a city without a place maps to nothing.
    Task<std::map<int, std::optional<int>>> GetRanksAsync(std::vector<int> levels, CancellationToken ct);
    void Invalidate(int level);

private:
    struct Reply {
        std::optional<Json> Data;
        std::string Error;
        bool Ok() const { return Data.has_value(); }
    };
    struct BoardEntry {
        LevelBoard Board;
        double At = 0;
        std::string Nickname;
        int Icon = 0;
    };
    struct RankEntry {
        std::optional<int> Rank;
        double At = 0;
    };
    struct PageEntry {
        LevelBoard Page;
        double At = 0;
    };

    Task<Reply> AskAsync(Json args, CancellationToken ct);
    /// The backend's result; a failure that is no cancellation of `ct` comes back as a network failure.
    Task<BackendCallResult> CallOnceAsync(Json args, CancellationToken ct);
    bool IsFresh(double at) const { return _d.clock() - at < _d.cacheSeconds(); }
    void Store(int level, const LevelBoard& board, const std::string& nickname, int icon);
    int Version(int level) const;

    Dependencies _d;
    std::map<int, BoardEntry> _boards;
    std::map<int, RankEntry> _ranks;
    std::map<int, std::map<std::pair<int, int>, PageEntry>> _pages;
    std::map<int, int> _versions;
};

} // namespace Vostrelin
