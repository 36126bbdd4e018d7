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

Task<> ForegroundTimeoutAsync(Task<bool> outcome) {
    for (float focused = 0; focused < InterstitialShowTimeoutSec && !outcome.IsDone();) {
        co_await NextFrame();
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
    if (!IsEnabled() || !_adUnitId.empty()) return;
    const std::string unit = _settings.GetAdUnitId(AdType::Interstitial);
    if (!AdServiceSettings::IsUsable(unit))
        return SnoutlyLogger::LogError("Interstitial ad unit ID is empty or placeholder.");
    _adUnitId = unit;
    _ads.Loaded.Subscribe(this, [this](const Sdk::AdInfo& ad) {
        _retryAttempt = 0;
        SnoutlyLogger::Log("Interstitial loaded. Network=" + ad.networkName);
    });
    _ads.LoadFailed.Subscribe(this, &InterstitialAds::OnLoadFailed);
    _ads.Displayed.Subscribe(
        this, [this](const Sdk::AdInfo& ad) { _analytics.TrySendEvent("fs_displayed", AdEvents::Of(ad)); });
    _ads.DisplayFailed.Subscribe(this, &InterstitialAds::OnDisplayFailed);
    _ads.ExpiredAdReloaded.Subscribe(this, [this] { _marker.End(); });
    _ads.Hidden.Subscribe(this, &InterstitialAds::OnHidden);
    _retryAttempt = 0;
    Load();
}

bool InterstitialAds::IsEnabled() const {
    return _forcedAlways || _config.IsInterstitialEnabled();
}

void InterstitialAds::SetForcedAlways(bool on) {
    _forcedAlways = on;
    if (on && _sdk.IsInitialized()) OnSdkInitialized();
}

bool InterstitialAds::IsWanted() const {
    return !_user.Data().NoAdsPurchased && IsEnabled() && !_adUnitId.empty();
}

void InterstitialAds::Load() {
    if (!_adUnitId.empty()) _ads.Load(_adUnitId);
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
    _ads.Displayed.Subscribe(&listener, [displayed] { displayed.TrySetResult(true); });
    _ads.Hidden.Subscribe(&listener, [displayed] { displayed.TrySetResult(true); });
    _ads.DisplayFailed.Subscribe(&listener, [displayed] { displayed.TrySetResult(false); });
    _ads.ExpiredAdReloaded.Subscribe(&listener, [displayed] { displayed.TrySetResult(false); });
    _pacing.OnInterstitialStarted();
    ShowNow(placement);
    co_await ForegroundTimeoutAsync(displayed.GetTask());
    if (displayed.IsDone()) co_return displayed.GetTask().Result();

    _marker.End();
    SnoutlyLogger::LogError(fmt::format("Interstitial show timed out after {}s of focused time. Placement={}",
                                        InterstitialShowTimeoutSec, placement));
    _analytics.TrySendEvent("fs_show_timeout", {{"adUnitId", _adUnitId}, {"placement", placement}});
    Load();
    co_return false;
}

void InterstitialAds::ShowInterstitial() {
    if (!IsWanted()) return;
    if (_ads.IsReady(_adUnitId)) return ShowNow(AdPlacement::InterstitialPlacementDebug);
    Load();
}

void InterstitialAds::ShowNow(const std::string& placement) {
    _analytics.TrySendEvent("fs_show_triggered", {{"adUnitId", _adUnitId}, {"placement", placement}});
    _marker.Begin(AdInProgressMarker::FormatInterstitial, placement);
    ShowStarting.Raise();
    _ads.Show(_adUnitId, placement);
}

void InterstitialAds::OnLoadFailed(const Sdk::AdError& error) {
    ++_retryAttempt;
    SnoutlyLogger::LogError(
        fmt::format("Interstitial load failed (attempt {}). {}", _retryAttempt, AdEvents::Describe(error)));
    if (_retryAttempt == 1 || _retryAttempt % InterstitialLoadFailedEventEvery == 0) {
        AnalyticsParams params = AdEvents::Of(error);
        params["attempt"] = _retryAttempt;
        _analytics.TrySendEvent("fs_load_failed", std::move(params));
    }
    if (error.code != Sdk::AdError::InvalidAdUnit && !_user.Data().NoAdsPurchased && !_retryScheduled)
        RetryAsync().Forget();
}

Task<> InterstitialAds::RetryAsync() {
    _retryScheduled = true;
    co_await DelayRealtime(
        std::ldexp(BaseInterstitialRetryDelaySec, std::min(_retryAttempt - 1, MaxInterstitialRetryBackoffExponent)));
    _retryScheduled = false;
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
    _pacing.OnInterstitialClosed();
    _analytics.TrySendEvent("fs_hidden", AdEvents::Of(ad));
    _retryAttempt = 0;
    Load();
    Closed.Raise();
}

void InterstitialAds::ReportNotReady(const std::string& placement) {
    const double now = Time::RealtimeSinceStartup();
    if (forceUnavailable || _user.Data().NoAdsPurchased || !IsInterstitialOffCooldown()) return;
    if (now - _lastNotReadyEventTime < _config.InterstitialCooldownSeconds()) return;
    _lastNotReadyEventTime = now;
    const char* reason = !IsEnabled()            ? "disabled"
                         : !_sdk.IsInitialized() ? "sdk_not_initialized"
                         : _adUnitId.empty()     ? "no_ad_unit"
                                                 : "not_loaded";
    _analytics.TrySendEvent("fs_not_ready",
                            {{"placement", placement}, {"reason", reason}, {"loadFailStreak", _retryAttempt}});
}

} // namespace Vostrelin
