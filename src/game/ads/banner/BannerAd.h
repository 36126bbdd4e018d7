#pragma once

#include "game/common/Game.h"
#include "sdk/ads/IAdSdk.h"

namespace Vostrelin {

class AdRemoteConfigHolder;
class AnalyticsService;
class GameEvents;
class LevelController;
class UserService;

/// The banner. Its gate opens, for the rest of the run, once the city's rule is met; it then shows as soon as it has
/// loaded and the loading screen has gone.
class BannerAd {
public:
    BannerAd(Sdk::IAdSdk& sdk, AdRemoteConfigHolder& config, AnalyticsService& analytics, UserService& user,
             GameEvents& events, Lazy<LevelController> levels);

    void StartSession();
    void StartGate();
    void OnSdkInitialized();
    void OnPreloaderFinished();

    bool IsBannerVisible() const { return _visible; }
    float GetBannerHeightPx() const;
    /// The height and a margin.
    float GetBannerInsetPx() const;
    void HideBanner();
    /// For developers: opens the gate, also before the loading screen has gone, and shows the banner once it has
    /// loaded.
    void ForceShow();
    /// Why the banner shows or not yet: off, open, or the city's rule against the session so far.
    std::string GateStatus() const;
    /// The furthest city reached, from 1; 1 without a level controller.
    int BannerCityNumber() const;
    float SecondsInSession() const;

    Event<bool> OnBannerVisibilityChanged;

private:
    bool IsWanted() const;
    void OnFlightCompletedForBanner();
    Task<> WatchGateAsync();
    void UpdateGate();
    void Create();
    void OnLoaded(const Sdk::AdInfo& ad);
    void TryShow();
    void SendShown();

    Sdk::IAdSdk& _sdk;
    AdRemoteConfigHolder& _config;
    AnalyticsService& _analytics;
    UserService& _user;
    GameEvents& _events;
    Lazy<LevelController> _levels;
    std::optional<Sdk::AdInfo> _loadedAd;
    double _sessionStartTime = 0;
    int _flightsInSession = 0;
    bool _gateReady = false;
    bool _gateOpen = false;
    bool _created = false;
    bool _preloaderFinished = false;
    bool _visible = false;
    bool _shownEventSent = false;
    mutable bool _layoutLogged = false;
};

} // namespace Vostrelin
