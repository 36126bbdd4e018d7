/*
 * All loading goes through `RequestLoad`, whose guards drop a request while a video is ready,
 * loading, showing or waiting for a retry. That lets the watchdog, the retry, the return of focus
 * and the end of a show call it freely. A failed load schedules a retry with a growing delay, and
 * a successful one resets the count.
 */
#include "game/ads/rv/MaxDirectAdProvider.h"

#include "engine/platform/Application.h"
#include "game/ads/AdEvents.h"
#include "game/ads/AdServiceSettings.h"
#include "game/ads/rv/AdRvInstanceRunner.h"
#include "game/analytics/AnalyticsService.h"

namespace Vostrelin {

namespace {

constexpr int MaxBackoffAttempts = 6;
constexpr double BaseRetryDelaySec = 2, SteadyRetryDelaySec = 60;
constexpr double LoadStuckTimeoutSec = 90, ShowStuckTimeoutSec = 300;
constexpr double WatchdogIntervalSec = 10, LoadAfterCloseDelaySec = 1;

double Now() {
    return Time::RealtimeSinceStartup();
}

} // namespace

MaxDirectAdProvider::MaxDirectAdProvider(Sdk::IAdSdk& sdk, AdServiceSettings& settings, AnalyticsService& analytics)
    : _ads(sdk.Rewarded()), _analytics(analytics), _rewardedAdUnitId(settings.GetAdUnitId(AdType::Rewarded)) {}

void MaxDirectAdProvider::Initialize() {
    _ads.Loaded.Subscribe(this, [this](const Sdk::AdInfo& ad) {
        // The SDK's event covers every rewarded unit, so each handler first checks that the unit
        // is this one.
        if (ad.adUnitId != _rewardedAdUnitId) return;
        _isLoading = false;
        _rvRetryAttempt = 0;
        Log::Info("[MaxDirectAdProvider] RV loaded. Network={}", ad.networkName);
    });
    _ads.LoadFailed.Subscribe(this, &MaxDirectAdProvider::OnLoadFailed);
    _ads.Hidden.Subscribe(this, [this](const Sdk::AdInfo& ad) {
        if (ad.adUnitId == _rewardedAdUnitId) ReloadAfterClose();
    });
    _ads.DisplayFailed.Subscribe(this, [this](const Sdk::AdError& error) {
        if (error.adUnitId == _rewardedAdUnitId) ReloadAfterClose();
    });
    Application::Current().OnFocus.Subscribe(this, &MaxDirectAdProvider::OnFocusChanged);
}

void MaxDirectAdProvider::OnMediationInitializationCompleted() {
    // A repeated call resets the failure count and asks for a load, but does not start a second
    // watchdog loop.
    const bool wasInitialized = std::exchange(_isInitialized, true);
    _rvRetryAttempt = 0;
    RequestLoad();
    if (!wasInitialized) WatchdogAsync().Forget();
}

Task<> MaxDirectAdProvider::WatchdogAsync() {
    while (true) {
        co_await DelayRealtime(WatchdogIntervalSec);
        RequestLoad();
    }
}

// A show or a load that never reported back stops blocking new loads once it is that old.
void MaxDirectAdProvider::RequestLoad() {
    if (!_isInitialized) return;
    if (_isShowing && Now() - _showStartedAt < ShowStuckTimeoutSec) return;
    // A pending retry owns the next load. Without this check the watchdog would cut every wait
    // longer than its own interval short.
    if (_retryCts) return;
    if (_isLoading && Now() - _loadStartedAt < LoadStuckTimeoutSec) return;
    if (IsRVAvailable()) return;
    // Reached only when no show is under way or the last one has passed its timeout, so the flag
    // can be dropped.
    _isShowing = false;
    _isLoading = true;
    _loadStartedAt = Now();
    _ads.Load(_rewardedAdUnitId);
}

Task<> MaxDirectAdProvider::RequestLoadAfter(Task<> wait) {
    co_await wait;
    RequestLoad();
}

void MaxDirectAdProvider::OnLoadFailed(const Sdk::AdError& error) {
    if (error.adUnitId != _rewardedAdUnitId) return;
    _isLoading = false;
    ++_rvRetryAttempt;
    Log::Warning("[MaxDirectAdProvider] RV load failed (attempt {}). {}, LatencyMs={}{}", _rvRetryAttempt,
                 AdEvents::Describe(error), error.latencyMillis, AdEvents::DescribeNetworks(error));
    _analytics.TrySendEvent(
        "max_rv_load_failed",
        {{"error_code", error.code}, {"error_message", error.message}, {"retry_attempt", _rvRetryAttempt}});
    // An invalid ad unit gets no timed retry, though other callers of `RequestLoad` may still ask
    // for it.
    if (error.code != Sdk::AdError::InvalidAdUnit && !_retryCts)
        RetryAsync(_retryCts.emplace(CancellationSource()).Token()).Forget();
}

Task<> MaxDirectAdProvider::RetryAsync(CancellationToken ct) {
    const bool backsOff = _rvRetryAttempt <= MaxBackoffAttempts;
    // The delay doubles from 2 s: attempts 1 to 6 wait 2, 4, 8, 16, 32 and 64 s, and later ones
    // wait 60 s.
    co_await DelayRealtime(backsOff ? std::ldexp(BaseRetryDelaySec, _rvRetryAttempt - 1) : SteadyRetryDelaySec, ct);
    // Must come before the request, which would otherwise see a retry still pending and return.
    _retryCts.reset();
    RequestLoad();
}

void MaxDirectAdProvider::ReloadAfterClose() {
    _isShowing = _isLoading = false;
    RequestLoadAfter(DelayRealtime(LoadAfterCloseDelaySec)).Forget();
}

void MaxDirectAdProvider::OnFocusChanged(bool hasFocus) {
    // Coming back to the game matters only after a failure. If the fifth attempt had failed, its
    // 32 s wait is dropped, a load is requested now, and the next failure starts again from 2 s.
    if (!hasFocus || !_isInitialized || (_rvRetryAttempt == 0 && !_retryCts)) return;
    _rvRetryAttempt = 0;
    // The source is moved out before it is cancelled, which leaves `_retryCts` empty for the
    // request below.
    if (auto retry = std::exchange(_retryCts, std::nullopt)) retry->Cancel();
    RequestLoad();
}

Task<bool> MaxDirectAdProvider::ShowRvAsync(RVPlacement placement) {
    if (!IsRVAvailable()) {
        _analytics.TrySendEvent("rv_attempt_to_show_unavailable");
        RequestLoadAfter(EndOfFrame()).Forget();
        co_return false;
    }
    AdRvInstanceRunner runner(_ads, _analytics);
    if (!IsRVAvailable()) {
        RequestLoad();
        co_return false;
    }
    // Not cleared when the result arrives, because a reward can come while the video is still
    // open. `ReloadAfterClose` clears it.
    _isShowing = true;
    _showStartedAt = Now();
    co_return co_await runner.ShowRvAsync(_rewardedAdUnitId, EnumName(placement));
}

} // namespace Vostrelin
