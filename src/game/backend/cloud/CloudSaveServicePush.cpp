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
        if (_frozen.contains(key) || _rejected.contains(key) || reset.contains(key) || !Preferences::HasKey(key))
            continue;
        const std::string text = Preferences::GetString(key);
        if (CloudSaveReconciler::IsDirty(HashOf(text), _meta.HashOf(key)) && CloudSaveKeys::IsValid(key, text))
            dirty.push_back(key);
    }
    return dirty;
}

Task<bool> CloudSaveService::PushNowAsync(CancellationToken ct, CloudSavePushTrigger trigger) {
    if (!CanPush()) co_return true;
    if (_pushing) {
        _purchaseFollowUp |= trigger == CloudSavePushTrigger::Purchase;
        co_return true;
    }
    _pushing = true;
    const Outcome<bool> pushed = co_await PushDirtyAsync(ct, trigger).Settled();
    _pushing = false;
    if (pushed.Succeeded() && !pushed.Value()) _stats.Count(&CloudSaveStats::Failures);
    if (std::exchange(_purchaseFollowUp, false)) PushNowAsync({}, CloudSavePushTrigger::Purchase).Forget();
    co_return pushed.Value();
}

Task<bool> CloudSaveService::PushDirtyAsync(CancellationToken ct, CloudSavePushTrigger trigger) {
    if (DirtyKeys().empty()) co_return true;
    if (Mode() == CloudSaveMode::PlayFab && !co_await FreezeConflictsAsync(ct)) co_return false;

    const std::vector<std::string> dirty = DirtyKeys();
    for (size_t first = 0; first < dirty.size() && !_suspended; first += MaxKeysPerWrite) {
        if (first == 0) CountPush(trigger);
        UserDataValues values;
        for (size_t i = first; i < std::min(first + MaxKeysPerWrite, dirty.size()); ++i)
            values[dirty[i]] = Preferences::GetString(dirty[i]);
        if (!co_await PushBatchAsync(values, ct)) co_return false;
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
        if (HashOf(text) == _meta.HashOf(key)) continue;
        if (_meta.WasSent(key, HashOf(text)))
            _meta.MarkSynced(key, text);
        else
            _frozen.insert(key);
    }
    co_return true;
}

Task<bool> CloudSaveService::PushBatchAsync(UserDataValues values, CancellationToken ct) {
    // Noted before it leaves, so that a write whose answer is lost is later known as this device's own.
    for (const auto& [key, text] : values)
        _meta.MarkSent(key, text);
    _meta.Save();

    const CloudPushResult batch = co_await WriteAsync(values, ct);
    if (!batch.IsRefusal()) co_return batch.Status == BackendCallStatus::Ok;

    for (const auto& entry : values) {
        const CloudPushResult single = co_await WriteAsync(UserDataValues{entry}, ct);
        if (single.IsRefusal()) {
            _rejected.insert(entry.first);
            _analytics.Error("push", entry.first, "rejected");
        } else if (single.Status != BackendCallStatus::Ok) {
            co_return false;
        }
    }
    co_return true;
}

Task<CloudPushResult> CloudSaveService::WriteAsync(UserDataValues values, CancellationToken ct) {
    _stats.CountRequest(values);
    const CloudPushResult result = co_await _backend.PushAsync(values, ct);
    if (result.Status == BackendCallStatus::Ok) {
        for (const auto& [key, text] : values)
            _meta.MarkSynced(key, text);
        _meta.Save(result.DataVersion);
    } else if (!result.IsRefusal()) {
        _analytics.Error("push", result.Status);
    }
    co_return result;
}

void CloudSaveService::CountPush(CloudSavePushTrigger trigger) {
    const bool isFirst = !std::exchange(_lastPushAt, Time::RealtimeSinceStartup());
    _stats.Count(isFirst                                     ? &CloudSaveStats::PushesBoot
                 : trigger == CloudSavePushTrigger::Purchase ? &CloudSaveStats::PushesPurchase
                 : trigger == CloudSavePushTrigger::Pause    ? &CloudSaveStats::PushesPause
                                                             : &CloudSaveStats::PushesTimer);
}

void CloudSaveService::StartBackground() {
    Application::Current().OnPause.Subscribe(this, &CloudSaveService::HandleAppPause);
    Application::Current().OnQuitting.Subscribe(this, &CloudSaveService::HandleQuitting);
    Application::Current().DelayQuitUntil([this] { return !_pushing; });
    RunBackgroundAsync(_background.Restart()).Forget();
}

void CloudSaveService::Dispose() {
    _background.Cancel();
    Application::Current().OnPause.Unsubscribe(this);
    Application::Current().OnQuitting.Unsubscribe(this);
}

Task<> CloudSaveService::RunBackgroundAsync(CancellationToken ct) {
    while (!_suspended) {
        const bool reconciling = _needsLateReconcile;
        bool ok = false;
        try {
            ok = co_await (reconciling ? ReconcileNowAsync(ct) : PushNowAsync(ct));
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
        _failures = ok ? 0 : _failures + 1;
        if (!ok || !reconciling) co_await WaitForNextPassAsync(ct);
    }
}

Task<> CloudSaveService::WaitForNextPassAsync(CancellationToken ct) {
    const double interval = _config.PushIntervalSecClamped();
    if (_failures > 0) {
        const double backOff = std::ldexp(interval, std::min(_failures, MaxBackOffDoublings));
        co_await DelayRealtime(std::min(backOff, MaxBackOffSec), ct);
    } else if (IsPushDueByInterval()) {
        co_await DelayRealtime(interval, ct);
    }
    // A push from elsewhere moves the time.
    co_await WaitUntil([this] { return _failures > 0 || IsPushDueByInterval(); }, ct);
}

bool CloudSaveService::IsPushDueByInterval() const {
    return !_lastPushAt || Time::RealtimeSinceStartup() - *_lastPushAt >= _config.PushIntervalSecClamped();
}

void CloudSaveService::RequestPurchasePush() {
    if (Mode() == CloudSaveMode::Disabled) return;
    const bool isPending =
        std::exchange(_purchaseDueAt, Time::RealtimeSinceStartup() + PurchasePushDelaySec).has_value();
    if (!isPending) PushAfterPurchaseAsync(_background.Token()).Forget();
}

Task<> CloudSaveService::PushAfterPurchaseAsync(CancellationToken ct) {
    {
        const ScopeExit noLongerPending([this] { _purchaseDueAt.reset(); });
        co_await WaitUntil([this] { return Time::RealtimeSinceStartup() >= _purchaseDueAt; }, ct);
    }
    if (_failures == 0) co_await PushNowAsync(ct, CloudSavePushTrigger::Purchase);
}

// Closing the window is a pause that no resume follows: what is dirty goes now, whatever the interval, and the end
// waits for it.
void CloudSaveService::HandleQuitting() {
    if (CanPush() && !_pushing && !DirtyKeys().empty()) PushNowAsync({}, CloudSavePushTrigger::Pause).Forget();
}

void CloudSaveService::HandleAppPause(bool paused) {
    if (!paused || !CanPush()) return;
    if (_purchaseDueAt && _failures == 0)
        PushNowAsync({}, CloudSavePushTrigger::Purchase).Forget();
    else if (IsPushDueByInterval())
        PushNowAsync({}, CloudSavePushTrigger::Pause).Forget();
    else if (!_pushing && !DirtyKeys().empty())
        _stats.Count(&CloudSaveStats::PausesSkipped);
}

} // namespace Vostrelin
