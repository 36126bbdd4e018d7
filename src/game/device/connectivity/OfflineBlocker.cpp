/*
 * Runs two endless loops beside each other. One pings the game's server and keeps the count of
 * failures in a row; the other looks once a second whether the game must stop, and then holds a
 * popup open until it need not. Only a missing network without the right to play offline blocks; a
 * silent server is merely reported through the count. The right is migrated before either loop
 * starts.
 */
#include "game/device/connectivity/OfflineBlocker.h"

#include "engine/core/ScopeExit.h"
#include "engine/net/Network.h"
#include "engine/platform/Preferences.h"
#include "game/ads/AdRemoteConfigHolder.h"
#include "game/analytics/AnalyticsService.h"
#include "game/config/RemoteConfigSnapshot.h"
#include "game/device/time/TimeService.h"
#include "game/device/user/UserService.h"
#include "game/ui/popups/ErrorPopupController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {
namespace {

constexpr double CheckIntervalSec = 1;
constexpr double PingIntervalSec = 10;
constexpr double FailedPingIntervalSec = 2;
// From this count on ServerLost can hold. It does not block by itself, as MustBlock looks only at
// NoNetwork and the offline right.
constexpr int FailedPingsToBlock = 2;
constexpr char SimulatePrefsKey[] = "cheat_simulate_no_network";

} // namespace

Task<> OfflineBlocker::StartAsync(CancellationToken ct) {
    MigrateOfflineRight();
    // The ping loop is detached, so the returned task stands for the watch loop alone; both end
    // through the same token.
    PingLoopAsync(ct).Forget();
    return WatchAsync(ct);
}

void OfflineBlocker::MigrateOfflineRight() {
    UserData& user = _userService.Data();
    // The exchange sets the flag and tests its old value in one step, so the body runs once for a
    // saved user. The |= below keeps a right that was already there.
    if (std::exchange(user.NoAdsPlayOfflineMigrated, true)) return;
    user.NoAdsPlayOffline |= user.NoAdsPurchased;
    _userService.Save();
}

bool OfflineBlocker::ConnectionLost() const {
    return NoNetwork() || ServerLost();
}

bool OfflineBlocker::NoNetwork() {
    return !Network::IsReachable() || SimulateNoNetwork();
}

bool OfflineBlocker::ServerLost() const {
    // Leaves out the case of no network, so NoNetwork and ServerLost are never true together and
    // the messages can tell them apart.
    return !NoNetwork() && _failedPings >= FailedPingsToBlock;
}

bool OfflineBlocker::SimulateNoNetwork() {
    return Preferences::GetInt(SimulatePrefsKey) == 1;
}

void OfflineBlocker::SetSimulateNoNetwork(bool on) {
    if (on)
        Preferences::SetInt(SimulatePrefsKey, 1);
    else
        Preferences::DeleteKey(SimulatePrefsKey);
}

bool OfflineBlocker::PlayOffline() const {
    UserData& user = _userService.Data();
    // The grant is saved and not withdrawn here, so it waits for the frozen settings before it
    // asks the ad config.
    if (!user.NoAdsPlayOffline && user.NoAdsPurchased && RemoteConfigSnapshot::IsFrozen() &&
        _adConfig.NoAdsPlayOffline()) {
        user.NoAdsPlayOffline = true;
        _userService.Save();
    }
    return user.NoAdsPlayOffline;
}

Task<> OfflineBlocker::WaitUntilOnlineAsync(CancellationToken ct) const {
    // IsOffline also covers a popup that is still closing, so waiters do not resume beneath it.
    while (IsOffline())
        co_await DelayRealtime(CheckIntervalSec, ct);
}

Task<> OfflineBlocker::PingLoopAsync(CancellationToken ct) {
    while (true) {
        // Without a network no request is made and the count goes straight to the limit. Once the
        // network returns, ServerLost therefore holds until a ping succeeds.
        if (!Network::IsReachable())
            _failedPings = FailedPingsToBlock;
        else if (co_await _timeService.PingAsync(ct))
            _failedPings = 0;
        else
            ++_failedPings;
        // After a success the next ping comes in 10 seconds. A first failure shortens the wait to
        // 2, so a second failure soon confirms the loss.
        co_await DelayRealtime(_failedPings == 0 ? PingIntervalSec : FailedPingIntervalSec, ct);
    }
}

Task<> OfflineBlocker::WatchAsync(CancellationToken ct) {
    while (true) {
        try {
            if (MustBlock()) co_await BlockUntilOnlineAsync(ct);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
        // Stands outside the try, so an exception from this wait, such as a cancellation, leaves
        // the loop instead of being logged and retried.
        co_await DelayRealtime(CheckIntervalSec, ct);
    }
}

Task<> OfflineBlocker::BlockUntilOnlineAsync(CancellationToken ct) {
    _isBlocking = true;
    // Clears the flag when a wait below throws as well; otherwise IsOffline would stay true and
    // hold its waiters for good.
    const ScopeExit unblock([this] { _isBlocking = false; });
    Log::Warning("[OfflineBlocker] No internet connection (reachability={}, failedPings={}), blocking the game.",
                 EnumName(Network::Reachability()), _failedPings);

    const auto [handle, popup] = _popupService.PrepareModal<ErrorPopupController>();
    // The pings go on by themselves, so the button has nothing to do.
    popup->ConfigureBlocking("Oops", "No internet connection.\nPlease reconnect to continue.", "Retry", [] {});
    co_await _popupService.OpenPreparedModal(popup, ct, /*waitForTutorial=*/false);
    _analytics.TrySendEvent("no_internet_popup_shown", {{"reason", NoNetwork() ? "no_network" : "ping_failed"},
                                                        {"reachability", Network::Reachability()}});

    // Also ends without a network if the right to play offline arrives while the popup is open.
    while (MustBlock())
        co_await DelayRealtime(CheckIntervalSec, ct);
    Log::Info("[OfflineBlocker] Connection is back, unblocking.");
    handle.Close();
    co_await handle.Closed();
}

} // namespace Vostrelin
