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

bool BeganWithin(std::optional<double> start, double seconds) {
    return start && Time::RealtimeSinceStartup() - *start < seconds;
}

} // namespace

MaxDirectAdProvider::MaxDirectAdProvider(Sdk::IAdSdk& sdk, AdServiceSettings& settings, AnalyticsService& analytics)
    : _ads(sdk.Rewarded()), _analytics(analytics), _rewardedAdUnitId(settings.GetAdUnitId(AdType::Rewarded)) {}

void MaxDirectAdProvider::Initialize() {
    _ads.Loaded.Subscribe(this, [this](const Sdk::AdInfo& ad) {
        _loadStartedAt.reset();
        _rvRetryAttempt = 0;
        Log::Info("[MaxDirectAdProvider] RV loaded. Network={}", ad.networkName);
    });
    _ads.LoadFailed.Subscribe(this, &MaxDirectAdProvider::OnLoadFailed);
    _ads.Hidden.Subscribe(this, [this] { ReloadAfterClose(); });
    _ads.DisplayFailed.Subscribe(this, [this] { ReloadAfterClose(); });
    Application::Current().OnFocus.Subscribe(this, &MaxDirectAdProvider::OnFocusChanged);
    _isInitialized = true;
    WatchdogAsync().Forget();
}

Task<> MaxDirectAdProvider::WatchdogAsync() {
    while (true) {
        RequestLoad();
        co_await DelayRealtime(WatchdogIntervalSec);
    }
}

void MaxDirectAdProvider::RequestLoad() {
    if (!_isInitialized || _retry || IsRVAvailable()) return;
    if (BeganWithin(_showStartedAt, ShowStuckTimeoutSec) || BeganWithin(_loadStartedAt, LoadStuckTimeoutSec)) return;
    _showStartedAt.reset();
    _loadStartedAt = Time::RealtimeSinceStartup();
    _ads.Load(_rewardedAdUnitId);
}

Task<> MaxDirectAdProvider::RequestLoadAfter(Task<> wait) {
    co_await wait;
    RequestLoad();
}

void MaxDirectAdProvider::OnLoadFailed(const Sdk::AdError& error) {
    _loadStartedAt.reset();
    ++_rvRetryAttempt;
    Log::Warning("[MaxDirectAdProvider] RV load failed (attempt {}). {}, LatencyMs={}{}", _rvRetryAttempt,
                 AdEvents::Describe(error), error.latencyMillis, AdEvents::DescribeNetworks(error));
    _analytics.TrySendEvent(
        "max_rv_load_failed",
        {{"error_code", error.code}, {"error_message", error.message}, {"retry_attempt", _rvRetryAttempt}});
    if (error.code != Sdk::AdError::InvalidAdUnit && !_retry)
        RetryAsync(_retry.emplace(CancellationSource()).Token()).Forget();
}

Task<> MaxDirectAdProvider::RetryAsync(CancellationToken ct) {
    const bool backsOff = _rvRetryAttempt <= MaxBackoffAttempts;
    co_await DelayRealtime(backsOff ? std::ldexp(BaseRetryDelaySec, _rvRetryAttempt - 1) : SteadyRetryDelaySec, ct);
    _retry.reset();
    RequestLoad();
}

void MaxDirectAdProvider::ReloadAfterClose() {
    _showStartedAt = _loadStartedAt = std::nullopt;
    RequestLoadAfter(DelayRealtime(LoadAfterCloseDelaySec)).Forget();
}

void MaxDirectAdProvider::OnFocusChanged(bool hasFocus) {
    if (!hasFocus || (_rvRetryAttempt == 0 && !_retry)) return;
    _rvRetryAttempt = 0;
    if (auto retry = std::exchange(_retry, std::nullopt)) retry->Cancel();
    RequestLoad();
}

Task<bool> MaxDirectAdProvider::ShowRvAsync(RVPlacement placement) {
    if (!IsRVAvailable()) {
        _analytics.TrySendEvent("rv_attempt_to_show_unavailable");
        RequestLoadAfter(EndOfFrame()).Forget();
        co_return false;
    }
    _showStartedAt = Time::RealtimeSinceStartup();
    AdRvInstanceRunner runner(_ads, _analytics);
    co_return co_await runner.ShowRvAsync(_rewardedAdUnitId, EnumName(placement));
}

} // namespace Vostrelin
