#include "game/ads/banner/BannerAd.h"

#include "engine/core/Format.h"
#include "engine/platform/Screen.h"
#include "game/ads/AdEvents.h"
#include "game/ads/AdRemoteConfigHolder.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/GameEvents.h"
#include "game/common/SnoutlyLogger.h"
#include "game/device/user/UserService.h"
#include "game/levels/LevelController.h"

namespace Vostrelin {

namespace {

constexpr double BannerGateCheckIntervalSec = 1;
constexpr float UsualHeightDp = 50;
constexpr float BannerInsetPadDp = 8;

float DensityOf(const Sdk::IBannerAds& banner) {
    return banner.ScreenDensity() > 0 ? banner.ScreenDensity() : 1;
}

} // namespace

BannerAd::BannerAd(Sdk::IAdSdk& sdk, AdRemoteConfigHolder& config, AnalyticsService& analytics, UserService& user,
                   GameEvents& events, Lazy<LevelController> levels)
    : _sdk(sdk), _config(config), _analytics(analytics), _user(user), _events(events), _levels(levels) {}

void BannerAd::StartSession() {
    _sessionStartTime = Time::RealtimeSinceStartup();
    _events.OnNoAdsPurchased.Subscribe(this, &BannerAd::HideBanner);
}

void BannerAd::StartGate() {
    _levels->OnFlightCompleted.Subscribe(this, [this] {
        ++_flightsInSession;
        UpdateGate();
    });
    Log::Info("[Banner] config: enabled={}, rules={}, city {}", _config.BannerConfig().IsEnabled,
              _config.BannerConfig().Frequency.size(), CityNumber());
    WatchGateAsync().Forget();
}

void BannerAd::OnSdkInitialized() {
    Create();
}

void BannerAd::OnPreloaderFinished() {
    _preloaderFinished = true;
    TryShow();
}

bool BannerAd::IsWanted() const {
    return _config.BannerConfig().IsEnabled && !_user.Data().NoAdsPurchased;
}
int BannerAd::CityNumber() const {
    return _levels->ProgressLevelIndex() + 1;
}

Task<> BannerAd::WatchGateAsync() {
    while (!_gateOpen && IsWanted()) {
        UpdateGate();
        co_await DelayRealtime(BannerGateCheckIntervalSec);
    }
}

void BannerAd::UpdateGate() {
    const auto seconds = static_cast<float>(Time::RealtimeSinceStartup() - _sessionStartTime);
    if (_gateOpen || !IsWanted() || !_config.BannerConfig().AllowsShow(CityNumber(), seconds, _flightsInSession))
        return;
    _gateOpen = true;
    Log::Info("[Banner] gate open: city {}, session {:.0f} s, {} flights", CityNumber(), seconds, _flightsInSession);
    Create();
}

void BannerAd::Create() {
    if (_created || !_gateOpen || !_sdk.IsInitialized() || !IsWanted()) return;
    const std::string& unit = _config.BannerConfig().AndroidAdUnitId;
    if (unit.empty()) return SnoutlyLogger::LogError("Banner ad unit ID is empty.");
    _sdk.Banner().Loaded.Subscribe(this, &BannerAd::OnLoaded);
    _sdk.Banner().LoadFailed.Subscribe(this, [](const Sdk::AdError& error) {
        SnoutlyLogger::LogError("Banner load failed. " + AdEvents::Describe(error));
    });
    _created = true;
    _sdk.Banner().Create(unit);
    SnoutlyLogger::Log("Banner created. AdUnit=" + unit);
}

void BannerAd::OnLoaded(const Sdk::AdInfo& ad) {
    SnoutlyLogger::Log("Banner loaded. Network=" + ad.networkName);
    _loadedAd = ad;
    if (_visible)
        SendShown();
    else
        TryShow();
}

void BannerAd::TryShow() {
    if (_visible || !_loadedAd || !_preloaderFinished || !IsWanted()) return;
    _sdk.Banner().SetVisible(true);
    _visible = true;
    OnBannerVisibilityChanged.Raise(true);
    _analytics.TrySendEvent("banner_show_triggered", {{"adUnitId", _loadedAd->adUnitId}});
    SendShown();
}

void BannerAd::SendShown() {
    AnalyticsParams params{{"firstInSession", !std::exchange(_shownEventSent, true)},
                           {"networkName", _loadedAd->networkName.empty() ? "unknown" : _loadedAd->networkName},
                           {"adUnitId", _loadedAd->adUnitId}};
    if (_loadedAd->revenue >= 0) params["eventRevenue"] = _loadedAd->revenue;
    _analytics.TrySendEvent("ad_banner_shown", std::move(params));
}

void BannerAd::ForceShow() {
    _preloaderFinished = true;
    if (!_gateOpen && _config.BannerConfig().IsEnabled) {
        _gateOpen = true;
        Log::Info("[Banner] gate forced open (cheat).");
    }
    Create();
    TryShow();
}

std::string BannerAd::GateStatus() const {
    const BannerRemoteConfig& config = _config.BannerConfig();
    if (!config.IsEnabled) return "off (ad_settings.banner_config.isEnabled)";
    if (_gateOpen) return "open";
    const int city = CityNumber();
    const BannerFrequency* rule = config.RuleFor(city);
    if (!rule) return Format("city {0}: no rule", city);
    const auto seconds = static_cast<float>(Time::RealtimeSinceStartup() - _sessionStartTime);
    return Format("city {0} (from {1}): {2:F0}/{3:F0} s, ", city, rule->FromLevel, seconds, rule->AfterSecInSession) +
           Format("{0}/{1} flights", _flightsInSession, rule->AfterAttemptsInSession);
}

void BannerAd::HideBanner() {
    if (!_created) return;
    _sdk.Banner().SetVisible(false);
    _visible = false;
    OnBannerVisibilityChanged.Raise(false);
}

float BannerAd::GetBannerHeightPx() const {
    const Rect layout = _sdk.Banner().Layout();
    if (layout.height <= 0 || layout.YMax() <= 0) return UsualHeightDp * DensityOf(_sdk.Banner());
    return layout.height * Screen::Size().y / layout.YMax();
}

float BannerAd::GetBannerInsetPx() const {
    return GetBannerHeightPx() + BannerInsetPadDp * DensityOf(_sdk.Banner());
}

} // namespace Vostrelin
