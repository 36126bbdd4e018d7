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

    /// Once, when the SDK is ready.
    void Initialize();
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
    std::optional<double> _loadStartedAt;
    std::optional<double> _showStartedAt;
    std::optional<CancellationSource> _retry;
};

} // namespace Vostrelin
