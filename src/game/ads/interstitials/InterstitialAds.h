#pragma once

#include "game/ads/interstitials/InterstitialPacing.h"
#include "sdk/ads/IAdSdk.h"

namespace Vostrelin {

class AdInProgressMarker;
class AnalyticsService;
class UserService;
struct AdServiceSettings;

/// Keeps one interstitial loaded, and shows it when the pacing allows. Features go through `IAdService`.
class InterstitialAds {
public:
    InterstitialAds(Sdk::IAdSdk& sdk, AdServiceSettings& settings, AdRemoteConfigHolder& config,
                    AdInProgressMarker& marker, AnalyticsService& analytics, UserService& user);

    void StartSession();
    void OnSdkInitialized();

    const InterstitialPacing& Pacing() const { return _pacing; }
    bool IsEnabled() const;
    bool IsAvailable() const {
        return !forceUnavailable && IsWanted() && IsInterstitialOffCooldown() && _ads.IsReady(_interstitialAdUnitId);
    }
    /// Ends when the ad is displayed, fails, or has not answered for some time in focus.
    bool IsInterstitialOffCooldown() const { return _forceInterstitialAlways || _pacing.IsOffCooldown(); }
    Task<bool> ShowAsync(std::string placement);
    /// For developers: shows a loaded interstitial at once, outside the pacing, or asks for one.
    void ShowInterstitial();
    void ReportNotReady(const std::string& placement);

    Event<> Closed;
    /// Each show, once its marker is written and before the SDK is asked to show.
    Event<> ShowStarting;

    /// For developers: interstitials report none ready.
    bool forceUnavailable = false;
    /// For developers: interstitials count as enabled and off cooldown. Switched on after the SDK has started
    /// without them, it sets them up.
    void SetForcedAlways(bool on);
    bool IsForcedAlways() const { return _forceInterstitialAlways; }

private:
    bool IsWanted() const;
    void Load();
    void ShowNow(const std::string& placement);
    void OnLoadFailed(const Sdk::AdError& error);
    Task<> RetryAsync();
    void OnDisplayFailed(const Sdk::AdError& error);
    void OnHidden(const Sdk::AdInfo& ad);

    Sdk::IAdSdk& _sdk;
    Sdk::IFullScreenAds& _ads;
    AdServiceSettings& _settings;
    AdRemoteConfigHolder& _config;
    AdInProgressMarker& _marker;
    AnalyticsService& _analytics;
    UserService& _user;
    InterstitialPacing _pacing;
    std::string _interstitialAdUnitId;
    int _interstitialRetryAttempt = 0;
    bool _interstitialRetryScheduled = false;
    bool _forceInterstitialAlways = false;
    double _lastNotReadyEventTime = -Infinity;
};

} // namespace Vostrelin
