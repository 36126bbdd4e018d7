/*
 * Sends records that changed on the device to the backend and decides when. The timer loop, a
 * pause, quitting and a purchase all lead to PushNowAsync, which runs one push at a time.
 * PushDirtyAsync collects the dirty keys, in PlayFab mode first pulls to freeze those changed
 * elsewhere, and writes the rest in batches. The hashes in _meta tie this together: a text is
 * noted as sent before its write and as synced once the write succeeds.
 */
#include "engine/core/ScopeExit.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "game/backend/cloud/CloudSaveKeys.h"
#include "game/backend/cloud/CloudSaveService.h"
#include "game/saving/PrefsHooks.h"

namespace Vostrelin {
namespace {

using CloudSaveReconciler::HashOf;

constexpr size_t MaxKeysPerWrite = 10;
constexpr double PurchasePushDelaySec = 5;
constexpr double MaxBackOffSec = 300;
constexpr int MaxBackOffDoublings = 4;

} // namespace

std::vector<std::string> CloudSaveService::DirtyKeys() const {
    std::vector<std::string> dirty;
    // A record reset for damage is never pushed over the server's copy, which may hold what it lost.
    const std::set<std::string> reset = PrefsHooks::ResetKeys();
    for (const std::string& key : _keys) {
        // A key with no stored record is passed over, so a push does not carry a deletion on the
        // device to the server.
        if (_frozen.contains(key) || _rejected.contains(key) || reset.contains(key) || !Preferences::HasKey(key))
            continue;
        const std::string text = Preferences::GetString(key);
        if (CloudSaveReconciler::IsDirty(HashOf(text), _meta.HashOf(key)) && CloudSaveKeys::IsValid(key, text))
            dirty.push_back(key);
    }
    return dirty;
}

// True also when nothing was sent because pushing is off or another push is under way, so the
// background loop does not back off for it.
Task<bool> CloudSaveService::PushNowAsync(CancellationToken ct, CloudSavePushTrigger trigger) {
    if (Mode() == CloudSaveMode::Disabled || !CanPush()) co_return true;
    if (_pushing) {
        // The running push may have read its records before the purchase changed them, so one more
        // is owed. Other triggers are dropped: what they would send stays dirty for a later pass.
        if (trigger == CloudSavePushTrigger::Purchase) _purchaseFollowUp = true;
        co_return true;
    }
    _pushing = true;
    // The outcome is held until the flag is lowered, since a flag left up would turn away each
    // later push.
    const Outcome<bool> pushed = co_await PushDirtyAsync(ct, trigger).Settled();
    _pushing = false;
    if (std::exchange(_purchaseFollowUp, false)) PushNowAsync({}, CloudSavePushTrigger::Purchase).Forget();
    co_return pushed.Value();
}

Task<bool> CloudSaveService::PushDirtyAsync(CancellationToken ct, CloudSavePushTrigger trigger) {
    std::vector<std::string> dirty = DirtyKeys();
    if (dirty.empty()) co_return true;
    if (Mode() == CloudSaveMode::PlayFab) {
        if (!co_await FreezeConflictsAsync(ct)) {
            CountFailure();
            co_return false;
        }
        std::erase_if(dirty, [this](const std::string& key) { return _frozen.contains(key); });
    }

    // With 23 dirty keys the batches hold 10, 10 and 3. Each batch reads its texts when its turn
    // comes, as the game may have saved during the waits before it.
    for (size_t first = 0; first < dirty.size() && !_suspended; first += MaxKeysPerWrite) {
        UserDataValues values;
        for (size_t i = first; i < std::min(first + MaxKeysPerWrite, dirty.size()); ++i)
            values[dirty[i]] = Preferences::GetString(dirty[i]);
        if (first == 0) {
            // Must come before _lastPushAt is set: CountPush takes an empty _lastPushAt for the
            // launch's first push.
            CountPush(trigger);
            _lastPushAt = Time::RealtimeSinceStartup();
        }
        CountRequest(values);
        // Noted before it leaves, so that a write whose answer is lost is later known as this device's own.
        MarkSent(values);

        const CloudPushResult result = co_await _backend.PushAsync(values, ct);
        if (result.Status == BackendCallStatus::Ok) {
            Commit(values, result.DataVersion);
        } else if (result.IsRefusal()) {
            if (!co_await PushOneByOneAsync(values, ct)) {
                CountFailure();
                co_return false;
            }
        } else {
            _analytics.Error("push", result.Status);
            CountFailure();
            co_return false;
        }
    }
    _lastPushUtc = DateTime::UtcNow();
    co_return true;
}

Task<bool> CloudSaveService::FreezeConflictsAsync(CancellationToken ct) {
    const int64_t version = _meta.Meta().DataVersion;
    const CloudPullResult pull =
        co_await _backend.PullAsync(_keys, version >= 0 ? std::optional(version) : std::nullopt, ct);
    if (pull.Status != BackendCallStatus::Ok) {
        _analytics.Error("push", pull.Status);
        co_return false;
    }
    for (const auto& [key, text] : pull.Values) {
        // An equal hash means the server still holds what was last synced, so the device's change
        // may replace it. A differing text that this device sent itself, as when the answer to a
        // write was lost, becomes the new base; any other freezes the record.
        if (HashOf(text) == _meta.HashOf(key)) continue;
        if (_meta.WasSent(key, HashOf(text)))
            _meta.MarkSynced(key, text);
        else
            _frozen.insert(key);
    }
    co_return true;
}

// The values are taken by copy because the loop uses them across waits. Each single write counts
// as a request of its own, on top of the refused batch.
Task<bool> CloudSaveService::PushOneByOneAsync(UserDataValues values, CancellationToken ct) {
    for (const auto& [key, text] : values) {
        UserDataValues single;
        single[key] = text;
        CountRequest(single);
        const CloudPushResult result = co_await _backend.PushAsync(single, ct);
        if (result.Status == BackendCallStatus::Ok) {
            Commit(single, result.DataVersion);
        } else if (result.IsRefusal()) {
            // DirtyKeys leaves this key out from now on, so it cannot get another batch refused.
            // The remaining records are still tried.
            _rejected.insert(key);
            _analytics.Error("push", key, "rejected");
        } else {
            _analytics.Error("push", result.Status);
            co_return false;
        }
    }
    co_return true;
}

void CloudSaveService::Commit(const UserDataValues& values, int64_t dataVersion) {
    for (const auto& [key, text] : values)
        _meta.MarkSynced(key, text);
    _meta.Save(dataVersion);
}

void CloudSaveService::MarkSent(const UserDataValues& values) {
    for (const auto& [key, text] : values)
        _meta.MarkSent(key, text);
    _meta.Save();
}

void CloudSaveService::CountPush(CloudSavePushTrigger trigger) {
    std::optional<CloudSaveStats>& stats = _stats.Current();
    if (!stats) return;
    // The first match wins: a purchase that causes the launch's first push raises PushesBoot, a
    // later one PushesPurchase. Nothing is saved here, as the CountRequest that follows does it.
    ++(!_lastPushAt                                ? stats->PushesBoot
       : trigger == CloudSavePushTrigger::Purchase ? stats->PushesPurchase
       : trigger == CloudSavePushTrigger::Pause    ? stats->PushesPause
                                                   : stats->PushesTimer);
}

void CloudSaveService::CountRequest(const UserDataValues& values) {
    std::optional<CloudSaveStats>& stats = _stats.Current();
    if (!stats) return;
    ++stats->Requests;
    stats->Keys += static_cast<int>(values.size());
    for (const auto& [key, text] : values) {
        stats->Bytes += std::ssize(text);
        stats->WriteUnits += CloudSaveStats::WriteUnitsOf(text);
    }
    _stats.Save();
}

void CloudSaveService::CountFailure() {
    std::optional<CloudSaveStats>& stats = _stats.Current();
    if (!stats) return;
    ++stats->Failures;
    _stats.Save();
}

void CloudSaveService::StartBackground(bool watchAppPause) {
    if (Mode() == CloudSaveMode::Disabled || _backgroundCts) return;
    _backgroundCts.emplace();
    if (watchAppPause && !_watchingPause) {
        _watchingPause = true;
        Application::Current().OnPause.Subscribe(this, &CloudSaveService::HandleAppPause);
        Application::Current().OnQuitting.Subscribe(this, &CloudSaveService::HandleQuitting);
        // Holds the end back while a push runs, also the one HandleQuitting starts, as
        // PushNowAsync raises _pushing before its first wait.
        Application::Current().DelayQuitUntil([this] { return !_pushing; });
    }
    RunBackgroundAsync(_backgroundCts->Token()).Forget();
}

void CloudSaveService::Dispose() {
    if (_backgroundCts) {
        _backgroundCts->Cancel();
        _backgroundCts.reset();
    }
    if (std::exchange(_watchingPause, false)) {
        Application::Current().OnPause.Unsubscribe(this);
        Application::Current().OnQuitting.Unsubscribe(this);
    }
}

Task<> CloudSaveService::RunBackgroundAsync(CancellationToken ct) {
    _failures = 0;
    while (!ct.IsCancelled() && !_suspended) {
        const bool reconciling = _needsLateReconcile;
        bool ok = false;
        try {
            ok = co_await (reconciling ? ReconcileNowAsync(ct) : PushNowAsync(ct, CloudSavePushTrigger::Timer));
        } catch (const std::exception& error) {
            // An exception leaves `ok` false, so it counts as a failed pass and the loop goes on.
            Log::Exception(error);
        }
        _failures = ok ? 0 : _failures + 1;
        // The push follows a late reconcile that succeeded without waiting.
        if (ok && reconciling) continue;

        const double interval = _config.PushIntervalSecClamped();
        if (_failures > 0) {
            // With an interval of 30 s, failures in a row wait 60, 120 and 240 s; the fourth would
            // give 480 and is cut to 300.
            const double backOff = std::ldexp(interval, std::min(_failures, MaxBackOffDoublings));
            co_await DelayRealtime(std::min(backOff, MaxBackOffSec), ct);
            continue;
        }
        // A push from elsewhere moves the time.
        do
            co_await DelayRealtime(SecondsUntilNextPush(), ct);
        while (!ct.IsCancelled() && !IsPushDueByInterval());
    }
}

bool CloudSaveService::IsPushDueByInterval() const {
    return !_lastPushAt || Time::RealtimeSinceStartup() - *_lastPushAt >= _config.PushIntervalSecClamped();
}

// With an interval of 60 s, a push 20 s ago gives 40 and one 75 s ago gives 60. A pass with
// nothing to send leaves _lastPushAt old, and without the whole interval the loop would then spin.
double CloudSaveService::SecondsUntilNextPush() const {
    const double interval = _config.PushIntervalSecClamped();
    if (!_lastPushAt) return interval;
    const double remaining = interval + *_lastPushAt - Time::RealtimeSinceStartup();
    return remaining > 0 ? remaining : interval;
}

void CloudSaveService::RequestPurchasePush() {
    if (Mode() == CloudSaveMode::Disabled) return;
    // Each request moves the due time, but only the first starts a waiter. With requests at 0 s
    // and 3 s, the waiter wakes at 5 s, finds the time moved to 8 s and waits on.
    const bool isPending =
        std::exchange(_purchaseDueAt, Time::RealtimeSinceStartup() + PurchasePushDelaySec).has_value();
    if (!isPending) PushAfterPurchaseAsync(_backgroundCts ? _backgroundCts->Token() : CancellationToken{}).Forget();
}

Task<> CloudSaveService::PushAfterPurchaseAsync(CancellationToken ct) {
    {
        // The block ends before the push, so a purchase made during the push finds nothing pending
        // and starts a waiter of its own.
        const ScopeExit noLongerPending([this] { _purchaseDueAt.reset(); });
        // A request meanwhile moves the time.
        while (_purchaseDueAt && Time::RealtimeSinceStartup() < *_purchaseDueAt)
            co_await DelayRealtime(*_purchaseDueAt - Time::RealtimeSinceStartup(), ct);
    }
    if (CanPush() && _failures < 1) co_await PushNowAsync(ct, CloudSavePushTrigger::Purchase);
}

// Closing the window is a pause that no resume follows: what is dirty goes now, whatever the interval, and the end
// waits for it.
void CloudSaveService::HandleQuitting() {
    if (CanPush() && !_pushing && !DirtyKeys().empty()) PushNowAsync({}, CloudSavePushTrigger::Pause).Forget();
}

void CloudSaveService::HandleAppPause(bool paused) {
    if (!paused) return;
    // A pending purchase goes at once, whatever the interval, rather than sit out its delay while
    // the application is paused. After a failure only the interval decides.
    if (_purchaseDueAt && CanPush() && _failures == 0) {
        PushNowAsync({}, CloudSavePushTrigger::Purchase).Forget();
    } else if (IsPushDueByInterval()) {
        PushNowAsync({}, CloudSavePushTrigger::Pause).Forget();
    } else if (_stats.Current() && CanPush() && !_pushing && !DirtyKeys().empty()) {
        ++_stats.Current()->PausesSkipped;
        _stats.Save();
    }
}

} // namespace Vostrelin
