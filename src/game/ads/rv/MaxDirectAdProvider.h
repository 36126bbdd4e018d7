#pragma once

#include "game/common/ads/RVPlacement.h"
#include "sdk/ads/IAdSdk.h"

namespace Vostrelin {

class AnalyticsService;
struct AdServiceSettings;

/// Keeps one rewarded video loaded, whatever goes wrong, and shows it on request.
class MaxDirectAdProvider {
public:
    MaxDirectAdProvider(Sdk::IAdSdk& sdk, AdServiceSettings& settings, AnalyticsService& analytics);

    /// Once, when the SDK is ready: hears the SDK's videos and the window's focus.
    void Initialize();
    /// Right after `Initialize`: starts loading, and the watchdog that keeps a video loaded.
    void OnMediationInitializationCompleted();
    bool IsRVAvailable() const { return _ads.IsReady(_rewardedAdUnitId); }
    Task<bool> ShowRvAsync(RVPlacement placement);

private:
    void RequestLoad();
    Task<> RequestLoadAfter(Task<> wait);
    Task<> WatchdogAsync();
    Task<> RetryAsync(CancellationToken ct);
    void OnLoadFailed(const Sdk::AdError& error);
    void ReloadAfterClose();
    void OnFocusChanged(bool hasFocus);

    Sdk::IFullScreenAds& _ads;
    AnalyticsService& _analytics;
    std::string _rewardedAdUnitId;
    int _rvRetryAttempt = 0;
    bool _isInitialized = false;
    bool _isLoading = false;
    double _loadStartedAt = 0;
    bool _isShowing = false;
    double _showStartedAt = 0;
    /// The pending retry after a failed load; at most one.
    std::optional<CancellationSource> _retryCts;
};

} // namespace Vostrelin
