#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class PlayFabSession;
class RaceLeaderboardClient;

/// The switch that takes the season board out of service: on while the operator's title data says "true" under
/// "mp_leaderboard_maintenance", or after the board's function answered "maintenance" until the next title-data read
/// says otherwise. It starts off in every run; going off makes the cached board stale.
class RaceLeaderboardMaintenance {
public:
    static constexpr char TitleDataKey[] = "mp_leaderboard_maintenance";
    static constexpr char LogTag[] = "[RaceLeaderboard]";
    static constexpr double ReadEverySeconds = 60;
    static constexpr double RetrySeconds = 10;
    static constexpr double ReadTimeoutSeconds = 6;

    RaceLeaderboardMaintenance(PlayFabSession& session, Lazy<RaceLeaderboardClient> client)
        : _session(session), _client(client) {}

    bool IsOn() const { return _server; }
    /// Developers cannot force it on this device: the title data alone decides.
    static constexpr bool Forced = false;

    /// Ends with the title-data read that runs or starts now; completed at once while the last read is fresh.
    /// Never fails.
    Task<> RefreshAsync();
    void ReportServerMaintenance() { Set(true); }
    void Set(bool server);
    /// The next refresh reads at once.
    void ForgetLastRead();
    void Reset();
    /// "true", ignoring case and surrounding blanks.
    static bool Parse(const std::optional<std::string>& value);

    Event<> Changed;

private:
    Task<> ReadAsync(CompletionSource<> reading);
    void Announce();
    void RetryLater(double now) { _readAt = now - ReadEverySeconds + RetrySeconds; }

    PlayFabSession& _session;
    Lazy<RaceLeaderboardClient> _client;
    bool _server = false;
    bool _announced = false;
    double _readAt = -std::numeric_limits<double>::infinity();
    std::optional<CompletionSource<>> _reading;
};

} // namespace Vostrelin
