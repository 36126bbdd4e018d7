#pragma once

#include "game/common/Game.h"
#include "game/saving/SimpleJsonPrefsProperty.h"

namespace Vostrelin {

class AdRemoteConfigHolder;

/// Says whether enough time has passed for an interstitial: played time before the first ever, time since the start
/// before a session's first, and a cooldown after that.
class InterstitialPacing {
public:
    explicit InterstitialPacing(AdRemoteConfigHolder& config) : _config(config) {}

    void StartSession();
    bool IsOffCooldown() const;
    bool HasEverShown() const { return _firstInterstitialShown.Value() || ShownCount() > 0; }
    int ShownCount() const { return _interstitialsShownCount.Value(); }

    void OnInterstitialStarted();
    /// Ends the count of play time before the first interstitial ever: the open stretch is dropped, not saved.
    void MarkFirstInterstitialShown();
    void OnInterstitialClosed();
    void OnRewardedClosed() { _lastRvHiddenTime = Time::RealtimeSinceStartup(); }

private:
    double Playtime() const;
    /// Saves the time played so far; it goes on counting only with focus, and only until the first interstitial.
    void BankPlaytime(bool hasFocus);
    Task<> BankRegularlyAsync();

    AdRemoteConfigHolder& _config;
    SimpleJsonPrefsProperty<bool> _firstInterstitialShown{"Ads_FirstInterstitialShown"};
    SimpleJsonPrefsProperty<float> _playtimeBeforeFirstInterstitialSec{"Ads_PlaytimeBeforeFirstInterstitialSec"};
    SimpleJsonPrefsProperty<int> _interstitialsShownCount{"NoAds_InterstitialsShownCount"};
    double _sessionStartTime = 0;
    double _lastRvHiddenTime = -Infinity;
    std::optional<double> _lastInterstitialTime;
    std::optional<double> _playtimeSegmentStart;
};

} // namespace Vostrelin
