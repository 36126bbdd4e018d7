#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class AdRemoteConfigHolder;
class AnalyticsService;
class PopupService;
class TimeService;
class UserService;

/// Watches the connection, and decides whether the game waits for it behind a popup or plays on without.
class OfflineBlocker final : public IAsyncStartable {
public:
    OfflineBlocker(PopupService& popupService, TimeService& timeService, AnalyticsService& analytics,
                   UserService& userService, AdRemoteConfigHolder& adConfig)
        : _popupService(popupService), _timeService(timeService), _analytics(analytics), _userService(userService),
          _adConfig(adConfig) {}

    Task<> StartAsync(CancellationToken ct) override;

    /// From the loss of the connection until the popup has closed again.
    bool IsBlocking() const { return _isBlocking; }
    /// Offline, and the game is blocked.
    bool IsOffline() const { return _isBlocking || MustBlock(); }
    /// Offline, and the game goes on: with the right to play offline, or with the network there and only the game's
    /// server silent, which a player cannot mend by reconnecting.
    bool PlaysOffline() const { return (PlayOffline() && ConnectionLost()) || ServerLost(); }
    /// The network is there, and the game's server has not answered the last pings.
    bool ServerLost() const;
    Task<> WaitUntilOnlineAsync(CancellationToken ct = {}) const;

    /// The device has no network, or a developer has it behave so.
    static bool NoNetwork();
    /// For developers: the game behaves as if the network were gone, in this run and the next ones.
    static bool SimulateNoNetwork();
    static void SetSimulateNoNetwork(bool on);

private:
    bool MustBlock() const { return !PlayOffline() && NoNetwork(); }
    bool ConnectionLost() const;
    /// Whether the user may play offline. A right that has become due is granted and saved here.
    bool PlayOffline() const;

    void MigrateOfflineRight();
    Task<> PingLoopAsync(CancellationToken ct);
    Task<> WatchAsync(CancellationToken ct);
    Task<> BlockUntilOnlineAsync(CancellationToken ct);

    PopupService& _popupService;
    TimeService& _timeService;
    AnalyticsService& _analytics;
    UserService& _userService;
    AdRemoteConfigHolder& _adConfig;
    int _failedPings = 0;
    bool _isBlocking = false;
};

} // namespace Vostrelin
