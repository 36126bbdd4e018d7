/*
 * Loads interstitials, shows them and reports each stage to analytics. The SDK's events drive the
 * cycle: a closed or failed show loads the next ad, and a failed load is retried after a growing
 * delay. _interstitialAdUnitId stays empty until OnSdkInitialized has set things up, and while it
 * is empty loading does nothing and no ad counts as available. The marker begun in ShowNow is
 * ended by whichever comes first of closing, failure, an expired ad's reload or the timeout in
 * ShowAsync.
 */
#include "game/ads/interstitials/InterstitialAds.h"

#include "engine/platform/Application.h"
#include "game/ads/AdEvents.h"
#include "game/ads/AdRemoteConfigHolder.h"
#include "game/ads/AdServiceSettings.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/SnoutlyLogger.h"
#include "game/common/ads/AdInProgressMarker.h"
#include "game/common/ads/IAdService.h"
#include "game/device/user/UserService.h"

namespace Vostrelin {

namespace {

constexpr double BaseInterstitialRetryDelaySec = 2;
constexpr int MaxInterstitialRetryBackoffExponent = 5;
constexpr int InterstitialLoadFailedEventEvery = 6;
constexpr float InterstitialShowTimeoutSec = 15;

bool HasFocus() {
    return Application::Current().HasFocus();
}

/// Counts only the frames with focus, none longer than a second.
Task<> ForegroundTimeoutAsync(CancellationToken ct) {
    // A frame that stalls for 8 s adds only 1, so the timeout takes at least 15 focused frames.
    for (float focused = 0; focused < InterstitialShowTimeoutSec;) {
        co_await NextFrame(ct);
        if (HasFocus()) focused += std::min(Time::UnscaledDeltaTime(), 1.0f);
    }
}

} // namespace

InterstitialAds::InterstitialAds(Sdk::IAdSdk& sdk, AdServiceSettings& settings, AdRemoteConfigHolder& config,
                                 AdInProgressMarker& marker, AnalyticsService& analytics, UserService& user)
    : _sdk(sdk), _ads(sdk.Interstitials()), _settings(settings), _config(config), _marker(marker),
      _analytics(analytics), _user(user), _pacing(config) {}

void InterstitialAds::StartSession() {
    _pacing.StartSession();
    _sdk.Rewarded().Hidden.Subscribe(this, [this] { _pacing.OnRewardedClosed(); });
}

void InterstitialAds::OnSdkInitialized() {
    // A stored ad unit marks the setup as done, so a repeated call cannot subscribe the handlers
    // twice. An unusable unit is not stored, which leaves a later call free to try again.
    if (!IsEnabled() || !_interstitialAdUnitId.empty()) return;
    const std::string unit = _settings.GetAdUnitId(AdType::Interstitial);
    if (!AdServiceSettings::IsUsable(unit))
        return SnoutlyLogger::LogError("Interstitial ad unit ID is empty or placeholder.");
    _interstitialAdUnitId = unit;
    _ads.Loaded.Subscribe(this, [this](const Sdk::AdInfo& ad) {
        _interstitialRetryAttempt = 0;
        SnoutlyLogger::Log("Interstitial loaded. Network=" + ad.networkName);
    });
    _ads.LoadFailed.Subscribe(this, &InterstitialAds::OnLoadFailed);
    _ads.Displayed.Subscribe(
        this, [this](const Sdk::AdInfo& ad) { _analytics.TrySendEvent("fs_displayed", AdEvents::Of(ad)); });
    _ads.DisplayFailed.Subscribe(this, &InterstitialAds::OnDisplayFailed);
    _ads.ExpiredAdReloaded.Subscribe(this, [this] { _marker.End(); });
    _ads.Hidden.Subscribe(this, &InterstitialAds::OnHidden);
    _interstitialRetryAttempt = 0;
    Load();
}

bool InterstitialAds::IsEnabled() const {
    return _forceInterstitialAlways || _config.IsInterstitialEnabled();
}

void InterstitialAds::SetForcedAlways(bool on) {
    _forceInterstitialAlways = on;
    if (on && _sdk.IsInitialized()) OnSdkInitialized();
}

// Forcing interstitials on overrides the config but not the purchase that removes ads.
bool InterstitialAds::IsWanted() const {
    return !_user.Data().NoAdsPurchased && IsEnabled() && !_interstitialAdUnitId.empty();
}

void InterstitialAds::Load() {
    if (!_interstitialAdUnitId.empty()) _ads.Load(_interstitialAdUnitId);
}

Task<bool> InterstitialAds::ShowAsync(std::string placement) {
    if (!IsInterstitialOffCooldown()) co_return false;
    if (!IsAvailable()) {
        Load();
        co_return false;
    }
    if (!HasFocus()) co_await WaitUntil(HasFocus);

    const CompletionSource<bool> displayed;
    const Object listener;
    // These subscriptions come before ShowNow, so an answer raised during the show call is not
    // missed. The first answer wins, and Hidden counts as displayed in case it arrives without
    // Displayed before it.
    _ads.Displayed.Subscribe(&listener, [displayed] { displayed.TrySetResult(true); });
    _ads.Hidden.Subscribe(&listener, [displayed] { displayed.TrySetResult(true); });
    _ads.DisplayFailed.Subscribe(&listener, [displayed] { displayed.TrySetResult(false); });
    _ads.ExpiredAdReloaded.Subscribe(&listener, [displayed] { displayed.TrySetResult(false); });
    _pacing.OnInterstitialStarted();
    ShowNow(placement);
    CancellationSource timeout;
    const Task<bool> outcome = displayed.GetTask();
    // Index 0 means the SDK answered before the timeout, whose frame counting is then cancelled.
    // Otherwise no event has ended the marker, so the code below does it and asks for another ad.
    if (co_await WhenAny({outcome, ForegroundTimeoutAsync(timeout.Token())}) == 0) {
        timeout.Cancel();
        co_return outcome.Result();
    }

    _marker.End();
    SnoutlyLogger::LogError(fmt::format("Interstitial show timed out after {}s of focused time. Placement={}",
                                        InterstitialShowTimeoutSec, placement));
    _analytics.TrySendEvent("fs_show_timeout", {{"adUnitId", _interstitialAdUnitId}, {"placement", placement}});
    Load();
    co_return false;
}

void InterstitialAds::ShowInterstitial() {
    if (!IsWanted()) return;
    if (_ads.IsReady(_interstitialAdUnitId)) return ShowNow(AdPlacement::InterstitialPlacementDebug);
    Load();
}

void InterstitialAds::ShowNow(const std::string& placement) {
    _analytics.TrySendEvent("fs_show_triggered", {{"adUnitId", _interstitialAdUnitId}, {"placement", placement}});
    _marker.Begin(AdInProgressMarker::FormatInterstitial, placement);
    ShowStarting.Raise();
    _ads.Show(_interstitialAdUnitId, placement);
}

void InterstitialAds::OnLoadFailed(const Sdk::AdError& error) {
    ++_interstitialRetryAttempt;
    SnoutlyLogger::LogError(
        fmt::format("Interstitial load failed (attempt {}). {}", _interstitialRetryAttempt, AdEvents::Describe(error)));
    // Reports attempts 1, 6, 12, 18 and so on, while each failure is still logged.
    if (_interstitialRetryAttempt == 1 || _interstitialRetryAttempt % InterstitialLoadFailedEventEvery == 0) {
        AnalyticsParams params = AdEvents::Of(error);
        params["attempt"] = _interstitialRetryAttempt;
        _analytics.TrySendEvent("fs_load_failed", std::move(params));
    }
    if (error.code != Sdk::AdError::InvalidAdUnit && !_user.Data().NoAdsPurchased && !_interstitialRetryScheduled)
        RetryAsync().Forget();
}

Task<> InterstitialAds::RetryAsync() {
    _interstitialRetryScheduled = true;
    // The delay doubles from 2 s: 2, 4, 8, 16, 32, then 64 from the sixth attempt on. Failures
    // during the wait raise the count but start no second timer.
    co_await DelayRealtime(std::ldexp(BaseInterstitialRetryDelaySec,
                                      std::min(_interstitialRetryAttempt - 1, MaxInterstitialRetryBackoffExponent)));
    // Cleared before loading, so that a failure of this very load can schedule the next retry.
    _interstitialRetryScheduled = false;
    Load();
}

void InterstitialAds::OnDisplayFailed(const Sdk::AdError& error) {
    _marker.End();
    SnoutlyLogger::LogError("Interstitial display failed. " + AdEvents::Describe(error));
    _analytics.TrySendEvent("fs_display_failed", AdEvents::Of(error));
    Load();
}

void InterstitialAds::OnHidden(const Sdk::AdInfo& ad) {
    _marker.End();
    _analytics.TrySendEvent("fs_hidden", AdEvents::Of(ad));
    // The pacing is updated and the next load requested before Closed is raised, so its
    // subscribers already see the new state.
    _pacing.OnInterstitialClosed();
    _interstitialRetryAttempt = 0;
    Load();
    Closed.Raise();
}

void InterstitialAds::ReportNotReady(const std::string& placement) {
    const double now = Time::RealtimeSinceStartup();
    if (forceUnavailable || _user.Data().NoAdsPurchased || !IsInterstitialOffCooldown()) return;
    // At most one report per cooldown length, whatever the placement. The initial time of minus
    // infinity lets the first one through.
    if (now - _lastNotReadyEventTime < _config.InterstitialCooldownSeconds()) return;
    _lastNotReadyEventTime = now;
    // The first reason that applies is sent, so "not_loaded" means that interstitials are enabled,
    // the SDK has started and an ad unit is set.
    const char* reason = !IsEnabled()                    ? "disabled"
                         : !_sdk.IsInitialized()         ? "sdk_not_initialized"
                         : _interstitialAdUnitId.empty() ? "no_ad_unit"
                                                         : "not_loaded";
    _analytics.TrySendEvent(
        "fs_not_ready", {{"placement", placement}, {"reason", reason}, {"loadFailStreak", _interstitialRetryAttempt}});
}

} // namespace Vostrelin
