#pragma once

#include "game/backend/BackendCallResult.h"
#include "game/race/leaderboard/RaceLeaderboard.h"

namespace Vostrelin {

class MultiplayerService;
class PlayFabSession;
class RaceLeaderboardMaintenance;

/// The game's side of the season board's function: the board with a short cache and one shared load, pages of a
/// season, the claim of a finished season's reward and, for developers, the end of a season. It never throws and sends
/// nothing while the board is in maintenance.
class RaceLeaderboardClient {
public:
    static constexpr char LogTag[] = "[RaceLeaderboard]";
    static constexpr double CacheSeconds = 30;
    static constexpr int Attempts = 3;
    static constexpr double AttemptSeconds = 6;
    static constexpr double RetryPauseSeconds = 1;
    static constexpr const char* FunctionName = RaceLeaderboardEnvironment::FunctionName;

    using BoardPtr = std::shared_ptr<RaceLeaderboard>;

    RaceLeaderboardClient(PlayFabSession& session, Lazy<MultiplayerService> profile,
                          RaceLeaderboardMaintenance& maintenance)
        : _session(session), _profile(profile), _maintenance(maintenance) {}

    /// Cached for 30 s while the trophies stay as they were; else shared with the load that runs, or loaded. Null
    /// when none came.
    Task<BoardPtr> GetAsync();
    /// Rows of a season from the place `start`. Null when none came.
    Task<BoardPtr> GetPageAsync(int start, int count, int version, CancellationToken ct);
    Task<SeasonClaim> ClaimSeasonAsync(int season, CancellationToken ct);
    /// Developers: ends the running season on the backend.
    Task<bool> DevEndSeasonAsync(CancellationToken ct);

    /// The next read loads; the cached board stays readable meanwhile.
    void Invalidate();
    /// Forgets the board; loads in flight finish, but their boards are dropped.
    void Reset();
    /// The season's reward was paid: a board that still names it waits for no claim.
    void MarkClaimed(int season);

    const BoardPtr& Last() const { return _last; }
    int ClaimedSeason() const { return _claimedSeason; }
    /// The player's trophies in the cached board, with or without a row of their own.
    std::optional<int> SeasonTrophies() const;
    /// `SeasonTrophies` and what `balance` has gained since that board was asked for.
    std::optional<int> SeasonTrophiesNow(int balance) const;

    /// A board was applied, forgotten, or its reward marked claimed.
    Event<> Changed;

private:
    struct CallAnswer {
        BackendCallResult result;
        /// `Data` when it is an object.
        const Json* Object() const { return result.Data.is_object() ? &result.Data : nullptr; }
        std::string ErrorText() const;
    };

    Task<CallAnswer> ExecuteAsync(Json args, CancellationToken ct);
    /// Reports maintenance; true when the answer said so.
    bool CheckMaintenance(const CallAnswer& answer);
    Task<BoardPtr> CallAsync(Json args, CancellationToken ct);
    Task<> LoadAsync(CompletionSource<BoardPtr> pending, int pendingId);
    int Trophies() const;

    PlayFabSession& _session;
    Lazy<MultiplayerService> _profile;
    RaceLeaderboardMaintenance& _maintenance;

    double _loadedAt = -std::numeric_limits<double>::infinity();
    std::optional<CompletionSource<BoardPtr>> _pending;
    int _pendingId = 0;
    int _generation = 0;
    int _loadedBalance = -1;
    int _stale = 0;
    int _pendingStale = 0;
    int _pendingBalance = 0;
    int _loadCount = 0;
    int _appliedLoad = 0;
    BoardPtr _last;
    int _claimedSeason = -1;
};

} // namespace Vostrelin
