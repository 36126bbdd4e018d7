/*
 * Brings up one banner once several independent conditions have all come true, in whatever order
 * they arrive. A gate, judged by city, seconds in session and flights, opens once and stays open.
 * Create then needs the gate and an initialized SDK; TryShow needs the created banner, a loaded ad
 * and a finished preloader. Each event sets its own part and tries the next step again, so a step
 * returns quietly while something is lacking. StartSession belongs before StartGate, since the
 * gate measures time from it.
 */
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
constexpr Color BackgroundColor = Color::FromBytes(26, 26, 26); ///< opaque dark grey

// A density of 0 or less would make sizes 0 or negative, so 1 stands in for it.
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
    try {
        _levels->OnFlightCompleted.Subscribe(this, &BannerAd::OnFlightCompletedForBanner);
    } catch (const std::exception& error) {
        SnoutlyLogger::LogError(
            std::string("[Banner] LevelController unavailable, city 1 assumed and flights not counted: ") +
            error.what());
    }
    // Set even when the subscription failed. Before this UpdateGate does nothing, so an SDK that
    // is ready early cannot open the gate.
    _gateReady = true;
    const BannerRemoteConfig& config = _config.BannerConfig();
    const int city = BannerCityNumber();
    const BannerFrequency* rule = config.RuleFor(city);
    Log::Info("{}", Format("[Banner] config: enabled={0}, rules={1}, city {2} → ", config.IsEnabled,
                           config.Frequency.size(), city) +
                        (rule ? Format("from {0}: {1} s && {2} flights", rule->FromLevel, rule->AfterSecInSession,
                                       rule->AfterAttemptsInSession)
                              : std::string("no rule")));
    UpdateGate();
    WatchGateAsync().Forget();
}

void BannerAd::OnFlightCompletedForBanner() {
    ++_flightsInSession;
    UpdateGate();
}

void BannerAd::OnSdkInitialized() {
    Log::Info("{}", Format("Banner init: enabled={0}, gateOpen={1}, ", _config.BannerConfig().IsEnabled, _gateOpen) +
                        Format("noAds={0}", _user.Data().NoAdsPurchased));
    UpdateGate();
    // Needed on its own: if the gate opened before the SDK was ready, UpdateGate returns early. If
    // the gate opens just now and Create has already succeeded, _created stops this second call.
    Create();
}

void BannerAd::OnPreloaderFinished() {
    _preloaderFinished = true;
    TryShow();
}

bool BannerAd::IsWanted() const {
    return _config.BannerConfig().IsEnabled && !_user.Data().NoAdsPurchased;
}
int BannerAd::BannerCityNumber() const {
    return _levels ? _levels->ProgressLevelIndex() + 1 : 1;
}

float BannerAd::SecondsInSession() const {
    return static_cast<float>(Time::RealtimeSinceStartup() - _sessionStartTime);
}

// Flights call UpdateGate themselves, but passing time raises no event, so it is polled once a
// second. The loop ends when the gate opens or the banner is no longer wanted.
Task<> BannerAd::WatchGateAsync() {
    while (!_gateOpen && IsWanted()) {
        co_await DelayRealtime(BannerGateCheckIntervalSec);
        UpdateGate();
    }
}

void BannerAd::UpdateGate() {
    if (_gateOpen || !_gateReady || !IsWanted()) return;
    const int city = BannerCityNumber();
    const float seconds = SecondsInSession();
    if (!_config.BannerConfig().AllowsShow(city, seconds, _flightsInSession)) return;
    _gateOpen = true;
    const BannerFrequency& rule = *_config.BannerConfig().RuleFor(city);
    Log::Info("{}", Format("[Banner] gate open: city {0}, rule from {1} ", city, rule.FromLevel) +
                        Format("({0} s && {1} flights), ", rule.AfterSecInSession, rule.AfterAttemptsInSession) +
                        Format("session {0:F0} s, {1} flights", seconds, _flightsInSession));
    Create();
}

void BannerAd::Create() {
    if (_created || !_gateOpen || !_sdk.IsInitialized() || !IsWanted()) return;
    const std::string& unit = _config.BannerConfig().AdUnitId();
    if (unit.empty()) return SnoutlyLogger::LogError("Banner ad unit ID is empty.");
    // Subscribed before the SDK's Create, so that a load reported at once is not missed.
    _sdk.Banner().Loaded.Subscribe(this, &BannerAd::OnLoaded);
    _sdk.Banner().LoadFailed.Subscribe(this, [](const Sdk::AdError& error) {
        SnoutlyLogger::LogError("Banner load failed. " + AdEvents::Describe(error));
    });
    _sdk.Banner().Create(unit);
    _sdk.Banner().SetExtraParameter("adaptive_banner", "false");
    _sdk.Banner().SetBackgroundColor(BackgroundColor);
    _created = true;
    SnoutlyLogger::Log("Banner created. AdUnit=" + unit);
    // A load reported during the SDK's Create found _created still false; its ad was kept, and
    // this call can show it.
    TryShow();
}

void BannerAd::OnLoaded(const Sdk::AdInfo& ad) {
    SnoutlyLogger::Log("Banner loaded. Network=" + ad.networkName);
    _loadedAd = ad;
    // A new ad may load while the banner is on screen; nothing has to be made visible then, so it
    // is only reported as shown.
    if (_visible)
        SendShown();
    else
        TryShow();
}

void BannerAd::TryShow() {
    // IsWanted is asked again here, since the player may have bought no-ads after the banner was
    // created.
    if (_visible || !_created || !_loadedAd || !_preloaderFinished || !IsWanted()) return;
    _sdk.Banner().SetVisible(true);
    _visible = true;
    OnBannerVisibilityChanged.Raise(true);
    _analytics.TrySendEvent("banner_show_triggered", {{"adUnitId", _loadedAd->adUnitId}});
    SendShown();
}

void BannerAd::SendShown() {
    // True for the first event only, as the exchange raises the flag while handing back its old
    // value.
    AnalyticsParams params{{"firstInSession", !std::exchange(_shownEventSent, true)},
                           {"networkName", _loadedAd->networkName.empty() ? "unknown" : _loadedAd->networkName},
                           {"adUnitId", _loadedAd->adUnitId}};
    // A negative revenue is left out of the event, while 0 is sent.
    if (_loadedAd->revenue >= 0) params["eventRevenue"] = _loadedAd->revenue;
    _analytics.TrySendEvent("ad_banner_shown", std::move(params));
}

// Skips the preloader and the gate's rule, but not a disabled config, a bought perk or an SDK that
// is not ready, which Create and TryShow still check.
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
    const int city = BannerCityNumber();
    const BannerFrequency* rule = config.RuleFor(city);
    if (!rule) return Format("city {0}: no rule", city);
    const float seconds = SecondsInSession();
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
    const float density = DensityOf(_sdk.Banner());
    if (!_created) return UsualHeightDp * density;
    const Rect layout = _sdk.Banner().Layout();
    // Covers a layout that is not known yet, and keeps the division below from dividing by 0.
    if (layout.height <= 0 || layout.YMax() <= 0) return UsualHeightDp * density;
    const Vector2 screen = Screen::Size();
    // The banner's lower edge is taken as the screen's height in layout units: a height of 50
    // ending at 800 on a screen 2400 pixels high gives 150.
    const float height = layout.height * screen.y / layout.YMax();
    if (!std::exchange(_layoutLogged, true))
        Log::Info("{}", Format("Banner layout={0} density={1} ",
                               fmt::format("({}, {}, {}, {})", layout.x, layout.y, layout.width, layout.height),
                               _sdk.Banner().ScreenDensity()) +
                            Format("screen={0}x{1} → heightPx={2:F1}", screen.x, screen.y, height));
    return height;
}

float BannerAd::GetBannerInsetPx() const {
    // At density 3 a banner of 150 pixels gets 24 more, so the inset is 174.
    return GetBannerHeightPx() + BannerInsetPadDp * DensityOf(_sdk.Banner());
}

} // namespace Vostrelin
