#pragma once

#include "engine/core/DateTime.h"
#include "game/backend/cloud/CloudSaveAnalytics.h"
#include "game/backend/cloud/CloudSaveMetaStore.h"
#include "game/backend/cloud/ICloudSaveLevelInfo.h"
#include "game/backend/cloud/PlayFabCloudSaveBackend.h"

namespace Vostrelin {

enum class CloudSavePushTrigger { Timer, Pause, Purchase };

/// Keeps the synced records equal on the device and on the backend. The server's values are taken only at start-up;
/// a record that turns out later to have changed elsewhere is frozen, neither taken nor pushed, until the next launch.
class CloudSaveService final : public IDisposable {
public:
    CloudSaveService(PlayFabCloudSaveBackend& backend, const ICloudSaveLevelInfo& levels, CloudSaveAnalytics& analytics)
        : _backend(backend), _levels(levels), _analytics(analytics) {}

    /// Lets a record be replaced although it has been read already; `reload` runs afterwards.
    void RegisterReloader(const std::string& key, std::function<void()> reload) { _reloaders[key] = std::move(reload); }
    /// The start-up reconcile. When the backend fails or is late, the game starts on the device's records.
    Task<> RunBootAsync(CloudSaveRemoteConfig config, std::set<std::string> earlyReads, CancellationToken ct);
    /// Reconciles without writing to the device. False when the backend failed.
    Task<bool> ReconcileNowAsync(CancellationToken ct = {});

    /// Pushes on a timer, and when the application pauses if `watchAppPause`. Once: a running loop is kept.
    void StartBackground(bool watchAppPause);
    /// False when the backend failed.
    Task<bool> PushNowAsync(CancellationToken ct = {}, CloudSavePushTrigger trigger = CloudSavePushTrigger::Timer);
    /// A burst of requests ends in one push, a few seconds after the last.
    void RequestPurchasePush();
    /// Ends all syncing for this launch.
    void Suspend() { _suspended = true; }
    void Dispose() override;

    CloudSaveMode Mode() const { return _lastBoot.Mode; }
    bool PushAllowed() const { return _pushAllowed; }
    /// A reconcile is still owed by this launch: the background's next pass runs it.
    bool NeedsLateReconcile() const { return _needsLateReconcile; }
    const CloudSaveBootReport& LastBoot() const { return _lastBoot; }
    /// When the last push that wrote everything it had ended.
    const std::optional<DateTime>& LastPushUtc() const { return _lastPushUtc; }
    /// None until the start-up reconcile begins it, and while cloud saves are off.
    const std::optional<CloudSaveStats>& CurrentStats() const { return _stats.Current(); }
    const std::set<std::string>& FrozenKeys() const { return _frozen; }
    const std::set<std::string>& RejectedKeys() const { return _rejected; }
    std::vector<std::string> DirtyKeys() const;

    /// For developers: the state of the cloud save, over several lines.
    std::string DevDescribe() const;
    /// For developers: the server's progress record moved to another economy level, as an operator editing the table
    /// would; the next launch reconciles it. False when this device has no progress record or the server refused.
    Task<bool> DevSimulateOperatorLevelEditAsync(int levelId, CancellationToken ct = {});
    /// The same with the coin balance of the server's currency record.
    Task<bool> DevSimulateOperatorCoinsEditAsync(double coins, CancellationToken ct = {});
    /// For developers: removes the synced records from the server, so that the next push sends every record anew.
    /// False when the server refused a slice; the slices before it are gone.
    Task<bool> DevWipeServerAsync(CancellationToken ct = {});
    /// Writes one record to the server and leaves what this device last sent as it was, so that the next pull sees
    /// the value as a change made elsewhere.
    Task<bool> WriteAsOperatorAsync(std::string key, std::string value, CancellationToken ct = {});

private:
    void BeginStats();
    /// Gives the report's result.
    Task<std::string> PullAtBootAsync(std::set<std::string> earlyReads, CancellationToken ct);
    /// `earlyReads` is given only at start-up, while the server's values may still be written to the device.
    void ApplyPull(const CloudPullResult& pull, const std::set<std::string>* earlyReads, CloudSaveBootReport& report);
    std::optional<std::string> ValidServerText(const CloudPullResult& pull, const std::string& key);
    /// False when the record is frozen instead.
    bool TakeServer(const std::string& key, const std::optional<std::string>& local, const std::string& server,
                    const std::set<std::string>* earlyReads);
    std::string NormalizeLevel(const std::string& localJson, const std::string& serverJson);

    bool CanPush() const { return _pushAllowed && !_suspended; }
    Task<bool> PushDirtyAsync(CancellationToken ct, CloudSavePushTrigger trigger);
    Task<bool> FreezeConflictsAsync(CancellationToken ct);
    /// For a batch the backend refused: a record refused alone is left out for the rest of the launch.
    Task<bool> PushOneByOneAsync(UserDataValues values, CancellationToken ct);
    /// An unknown version leaves the stored one.
    void Commit(const UserDataValues& values, int64_t dataVersion);
    void MarkSent(const UserDataValues& values);
    void CountPush(CloudSavePushTrigger trigger);
    void CountRequest(const UserDataValues& values);
    void CountFailure();

    Task<> RunBackgroundAsync(CancellationToken ct);
    bool IsPushDueByInterval() const;
    /// The whole interval once a push is due.
    double SecondsUntilNextPush() const;
    Task<> PushAfterPurchaseAsync(CancellationToken ct);
    void HandleAppPause(bool paused);
    void HandleQuitting();

    PlayFabCloudSaveBackend& _backend;
    const ICloudSaveLevelInfo& _levels;
    CloudSaveAnalytics& _analytics;
    CloudSaveMetaStore _meta;
    CloudSaveStatsStore _stats;
    CloudSaveRemoteConfig _config;
    CloudSaveBootReport _lastBoot;
    std::vector<std::string> _keys;
    std::set<std::string> _frozen;
    std::set<std::string> _rejected;
    std::map<std::string, std::function<void()>> _reloaders;
    /// While the background loop runs.
    std::optional<CancellationSource> _backgroundCts;
    /// In real seconds since start-up.
    std::optional<double> _lastPushAt;
    /// When the last push that wrote everything it had ended.
    std::optional<DateTime> _lastPushUtc;
    std::optional<double> _purchaseDueAt;
    int _failures = 0;
    bool _pushAllowed = false;
    bool _needsLateReconcile = false;
    bool _suspended = false;
    bool _pushing = false;
    bool _purchaseFollowUp = false;
    bool _watchingPause = false;
};

} // namespace Vostrelin
