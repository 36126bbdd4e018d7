/*
 * Starts the ad SDK after the consent check, runs rewarded videos, and forwards interstitial,
 * banner and no-ads calls to the classes that own them. Initialize() wires up the events, awaits
 * the consent and then starts the SDK, which answers through OnMediationSdkInitialized(), where
 * the ad classes are told to begin. ShowRvAsync() pays with a Skipit when it can and otherwise
 * plays a video, keeping the in-progress marker open around it. Revenue comes in from the journal
 * and goes out as analytics events.
 */
#include "game/ads/AdService.h"

#include "engine/core/Crypto.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "game/ads/AdEvents.h"
#include "game/ads/AdRemoteConfigHolder.h"
#include "game/ads/AdServiceSettings.h"
#include "game/ads/NoAdsOffer.h"
#include "game/ads/banner/BannerAd.h"
#include "game/ads/interstitials/InterstitialAds.h"
#include "game/ads/pressure/AdPersonalizationService.h"
#include "game/ads/rv/MaxDirectAdProvider.h"
#include "game/analytics/AnalyticsService.h"
#include "game/analytics/SdkKeys.h"
#include "game/common/LoadingSequence.h"
#include "game/common/SnoutlyLogger.h"
#include "game/common/ads/AdInProgressMarker.h"
#include "game/common/ads/AppKiller.h"
#include "game/device/consent/terms/AcceptTermsConsentAgent.h"
#include "game/device/quality/QualityTunerService.h"
#include "game/economy/CurrencyService.h"

namespace Vostrelin {

namespace {

// The first call stores a new GUID and later calls return the stored one, so the SDK gets the same
// user id in each launch for as long as the preferences last.
std::string GetOrCreateUserId() {
    constexpr char Key[] = "AdService_UserId";
    if (Preferences::GetString(Key).empty()) Preferences::SetString(Key, Crypto::NewGuid());
    return Preferences::GetString(Key);
}

} // namespace

AdService::AdService(Sdk::IAdSdk& sdk, AdServiceSettings& settings, AdRemoteConfigHolder& config,
                     MaxDirectAdProvider& provider, InterstitialAds& interstitials, BannerAd& banner,
                     NoAdsOffer& noAdsOffer, AdRevenueJournal& journal, AdInProgressMarker& marker,
                     AnalyticsService& analytics, CurrencyService& currency, LoadingSequence& preloader,
                     const SdkKeys& keys, Container& services)
    : _sdk(sdk), _settings(settings), _config(config), _provider(provider), _interstitials(interstitials),
      _banner(banner), _noAdsOffer(noAdsOffer), _journal(journal), _marker(marker), _analytics(analytics),
      _currency(currency), _preloader(preloader), _keys(keys), _terms(services), _personalization(services),
      _qualityTuner(services) {}

Task<> AdService::Initialize(CancellationToken) {
    _interstitials.StartSession();
    // Interstitials start inside their own class, so the developer's kill switch hooks their start
    // event. Rewarded videos call the switch directly in ShowRvAsync().
    _interstitials.ShowStarting.Subscribe(this, [this] { TryKillAppDuringAd("the interstitial"); });
    _banner.StartSession();
    // This and the subscriptions below are made before the consent is awaited, so events raised
    // during that wait already have their listeners.
    _journal.RevenuePaid.Subscribe(this, &AdService::OnAdRevenuePaid);
    _marker.Initialize();
    _sdk.Rewarded().RewardInBackground.Subscribe(&_marker, &AdInProgressMarker::MarkRewarded);
    _preloader.SequenceFinished.Subscribe(this, &AdService::OnPreloaderSequenceFinished);
    if (AdPersonalizationService* personalization = ResolvePersonalization())
        personalization->NoAdsOfferRequested.Subscribe(&_noAdsOffer, &NoAdsOffer::OnPersonalizationNoAdsOffer);
    // The SDK must be started after this await. Moving the next call above it would start
    // mediation before the consent check has finished.
    co_await _terms->CheckConsentAsync();
    InitializeMediationSdk();
}

Task<> AdService::PostInitialize(CancellationToken) {
    _noAdsOffer.Start();
    _banner.StartGate();
    for (Sdk::IFullScreenAds* ads : {&_sdk.Interstitials(), &_sdk.Rewarded()}) {
        ads->Displayed.Subscribe(this, [this] { _qualityTuner->OnFullscreenAdDisplayed(); });
        ads->Hidden.Subscribe(this, [this] { _qualityTuner->MarkFullscreenAdClosed(); });
        // A failed display is reported as a close too, so the tuner gets its closing call even
        // when the ad never appeared.
        ads->DisplayFailed.Subscribe(this, [this] { _qualityTuner->MarkFullscreenAdClosed(); });
    }
    return {};
}

void AdService::InitializeMediationSdk() {
    try {
        // Subscribed before Initialize() below, so the callback is not missed however soon the SDK
        // raises it.
        _sdk.Initialized.Subscribe(this, &AdService::OnMediationSdkInitialized);
        _sdk.SetUserId(GetOrCreateUserId());
        // Like the user id, the audience segment is applied before the SDK starts; after
        // Initialize() the SDK would already be starting without it.
        if (AdPersonalizationService* personalization = ResolvePersonalization())
            personalization->ApplyAudienceSegment();
        const std::string rewarded = _settings.GetAdUnitId(AdType::Rewarded);
        const std::string interstitial = _settings.GetAdUnitId(AdType::Interstitial);
        _sdk.Initialize(CollectAdUnitIds(rewarded, interstitial));
        SnoutlyLogger::Log(fmt::format("Ad SDK starting: rewarded unit '{}', interstitial unit '{}', app '{}'.",
                                       rewarded, interstitial, _keys.packageId));
    } catch (const std::exception& error) {
        // The failure ends here as a log line and an event. Nothing is rethrown, so the service's
        // own Initialize() still completes.
        SnoutlyLogger::LogError(fmt::format("SDK initialization failed: {}", error.what()));
        _analytics.TrySendEvent("max_init_failed", {{"message", error.what()}, {"stackTrace", ""}});
    }
}

// Keeps the ids that IsUsable() accepts, in the order rewarded, interstitial, banner. When the
// settings have no interstitial unit, its placeholder id is dropped and the SDK is given the other
// two.
std::vector<std::string> AdService::CollectAdUnitIds(const std::string& rewarded,
                                                     const std::string& interstitial) const {
    std::vector ids{rewarded, interstitial, _config.BannerConfig().AdUnitId()};
    std::erase_if(ids, std::not_fn(AdServiceSettings::IsUsable));
    return ids;
}

void AdService::OnMediationSdkInitialized(const Sdk::AdSdkConfiguration& configuration) {
    // Both fields are set outside the try block, so they hold even if a step below throws. The
    // geography must also come before the log line, where IsGdprUser() reads it.
    _fullyInitialized = true;
    _geography = configuration.geography;
    try {
        SnoutlyLogger::Log(
            fmt::format("Ad SDK initialized: success {}, country '{}', test mode {}, geography {}, GDPR {}.",
                        configuration.isSuccessfullyInitialized, configuration.countryCode, configuration.isTestMode,
                        EnumName(_geography), IsGdprUser()));
        // The journal listens to the SDK before the ad classes are told to begin, so revenue from
        // their first ads does not slip past it. If a step throws, the later ones are skipped and
        // max_init_callback_failed goes out.
        _journal.SubscribeToSdk(_sdk);
        _provider.Initialize();
        _provider.OnMediationInitializationCompleted();
        _interstitials.OnSdkInitialized();
        _banner.OnSdkInitialized();
        LogMediatedNetworks();
        _analytics.TrySendEvent("max_init_completed", {{"countryCode", configuration.countryCode},
                                                       {"isGdprUser", IsGdprUser()},
                                                       {"geography", _geography},
                                                       {"isSuccessInit", configuration.isSuccessfullyInitialized},
                                                       {"isTestMode", configuration.isTestMode}});
    } catch (const std::exception& error) {
        SnoutlyLogger::LogError(error.what());
        _analytics.TrySendEvent("max_init_callback_failed", {{"message", error.what()}});
    }
}

void AdService::LogMediatedNetworks() const {
    // This has its own try block because the list serves only the log. Without it, a failed query
    // would reach the caller's catch and max_init_completed would not be sent.
    try {
        const std::vector<Sdk::MediatedNetwork> networks = _sdk.Networks();
        if (networks.empty()) return SnoutlyLogger::LogError("No mediated networks found. Ads will return NoFill.");
        std::string text = fmt::format("Mediated networks ({}, {} initialized):", networks.size(),
                                       std::ranges::count_if(networks, &Sdk::MediatedNetwork::initialized));
        for (const Sdk::MediatedNetwork& network : networks)
            text += fmt::format("\n  • {} (adapter={}, status={})", network.name, network.adapterVersion,
                                network.initialized ? "InitializedSuccess" : "NotInitialized");
        SnoutlyLogger::Log(text);
    } catch (const std::exception& error) {
        SnoutlyLogger::LogWarning(std::string("Could not query mediated networks: ") + error.what());
    }
}

AdPersonalizationService* AdService::ResolvePersonalization() const {
    AdPersonalizationService* personalization = _personalization.Get();
    if (!personalization) SnoutlyLogger::LogWarning("AdPersonalizationService not resolved: it is not registered.");
    return personalization;
}

void AdService::TryKillAppDuringAd(const char* what) {
    // The exchange reads and clears the switch in one step, so the first ad to arrive uses it up
    // and the next one plays normally.
    if (std::exchange(KillAppDuringNextAd, false)) AppKiller::KillAfter(KillAppDuringAdDelayMs, what);
}

bool AdService::KillAppOnNextReward() const {
    return _marker.KillOnNextReward;
}

void AdService::SetKillAppOnNextReward(bool on) {
    _marker.KillOnNextReward = on;
}

std::string AdService::MediationReport() const {
    const Sdk::AdSdkConfiguration configuration = _sdk.Configuration();
    std::string text = fmt::format("SDK: {}, {}, country {}{}", _sdk.IsInitialized() ? "started" : "not started",
                                   EnumName(configuration.geography), configuration.countryCode,
                                   configuration.isTestMode ? ", test mode" : "");
    // IsUserConsentSet() is tested first, because the yes or no of HasUserConsent() cannot tell a
    // refusal from a question not yet asked.
    text += fmt::format("\nConsent: {}", !_sdk.IsUserConsentSet() ? "not asked"
                                         : _sdk.HasUserConsent()  ? "given"
                                                                  : "refused");
    for (const Sdk::MediatedNetwork& network : _sdk.Networks())
        text += fmt::format("\nNetwork {} {}: {}", network.name, network.adapterVersion,
                            network.initialized ? "ready" : "not started");
    // Readiness is asked only for a usable id. For a type without an entry, GetAdUnitId() also
    // logs an error, so making a report can add lines to the log.
    const auto unit = [&](const char* name, Sdk::IFullScreenAds& ads, AdType type) {
        const std::string id = _settings.GetAdUnitId(type);
        if (!AdServiceSettings::IsUsable(id)) return fmt::format("\n{}: no ad unit", name);
        return fmt::format("\n{} {}: {}", name, id, ads.IsReady(id) ? "loaded" : "not loaded");
    };
    text += unit("Rewarded", _sdk.Rewarded(), AdType::Rewarded);
    text += unit("Interstitial", _sdk.Interstitials(), AdType::Interstitial);
    const std::string banner = _config.BannerConfig().AdUnitId();
    // The banner has no readiness query here; a layout width above zero is taken to mean that it
    // was created.
    text += AdServiceSettings::IsUsable(banner)
                ? fmt::format("\nBanner {}: {}", banner, _sdk.Banner().Layout().width > 0 ? "created" : "not created")
                : std::string("\nBanner: no ad unit");
    return text;
}

// Initialize() subscribes to the journal before it subscribes to the end of loading, so
// OnAdRevenuePaid() is in place by the time delivery is enabled here.
void AdService::OnPreloaderSequenceFinished() {
    _banner.OnPreloaderFinished();
    _journal.EnableDelivery();
}

void AdService::OnAdRevenuePaid(const AdRevenueJournal::Entry& entry) {
    // Indexed by the numeric value of entry.Format, so the order must match that enum: 0 picks the
    // fs event, 1 the ad event and 2 the banner event. A larger value makes at() throw
    // std::out_of_range, so a new format needs its name added here.
    constexpr std::array EventByFormat{"fs_revenue_event_sent", "ad_revenue_event_sent", "banner_revenue_event_sent"};
    AnalyticsParams params = AdEvents::Of(entry.AdInfo);
    // Set after AdEvents::Of(), so these three values replace any that it put under the same keys.
    params["adFormat"] = entry.AdInfo.adFormat;
    params["placement"] = entry.AdInfo.placement;
    params["fromPreviousLaunch"] = entry.FromPreviousLaunch;
    _analytics.TrySendEvent(EventByFormat.at(static_cast<size_t>(entry.Format)), std::move(params));
}

bool AdService::IsRVAvailable() const {
    // The provider is not asked while the developer switch is on. ShowRvAsync() does not read the
    // switch, so it takes effect only for callers that ask here first.
    return !ForceRvUnavailable && _provider.IsRVAvailable();
}

uint64_t AdService::SkipitBalance() const {
    // The balance is a double. Negative values are raised to 0 first, since converting them to an
    // unsigned type is undefined, and fractions are cut off: 2.7 gives 2.
    return static_cast<uint64_t>(std::max(0.0, _currency.GetBalance(Currency::Skipits)));
}

Task<bool> AdService::ShowRvAsync(RVPlacement placement, std::optional<RvRestoreInfo> restore,
                                  std::function<void()> earn) {
    // A Skipit stands in for the whole video: no marker is opened, the kill switch stays armed and
    // rv_shown is not sent, yet RVShown reports an earned reward. If the spend fails, the video
    // below is tried instead.
    if (HasSkipits() && SpendSkipit(earn)) {
        _analytics.TrySendEvent("rv_skipit_used", {{"source", placement}});
        RVShown.Raise(true, placement);
        co_return true;
    }
    bool rewarded = false;
    // Opened before the video is requested, so that an app that dies at any point of it leaves the
    // placement and the restore data behind.
    _marker.Begin(AdInProgressMarker::FormatRewarded, EnumName(placement), std::move(restore));
    TryKillAppDuringAd("the rewarded video");
    // Runs however the coroutine ends, also when the provider throws. It captures rewarded by
    // reference and so reports the final value. After a normal show it runs last, so the marker
    // stays open until earn and the RVShown listeners are done.
    const ScopeExit finish([&] {
        // A game that is closed during the video leaves its marker, and with it an earned reward, to the next launch.
        if (Runtime::Current().IsShuttingDown()) return;
        _marker.End();
        _analytics.TrySendEvent("rv_shown", {{"source", placement}, {"isRewarded", rewarded}});
    });
    rewarded = co_await _provider.ShowRvAsync(placement);
    // Pays before RVShown is raised, so listeners find the reward already granted.
    if (rewarded && earn) earn();
    RVShown.Raise(rewarded, placement);
    co_return rewarded;
}

bool AdService::SpendSkipit(const std::function<void()>& earn) {
    Preferences::Batch batch; // the Skipit and what it pays, or neither
    // A failed spend leaves before earn and Commit(), so nothing is paid, and ShowRvAsync() goes
    // on to the video.
    if (!_currency.TrySpend(Currency::Skipits, 1, "rv_skipit")) return false;
    // earn must do its saving before it returns; work it puts off until later would fall outside
    // the batch.
    if (earn) earn();
    batch.Commit();
    return true;
}

bool AdService::IsInterstitialEnabled() const {
    return _interstitials.IsEnabled();
}
bool AdService::HasEverShownInterstitial() const {
    return _interstitials.Pacing().HasEverShown();
}
bool AdService::IsInterstitialAvailable() const {
    return _interstitials.IsAvailable();
}
bool AdService::IsInterstitialOffCooldown() const {
    return _interstitials.IsInterstitialOffCooldown();
}
void AdService::ShowInterstitial() {
    _interstitials.ShowInterstitial();
}
Task<bool> AdService::ShowInterstitialAsync(std::string placement) {
    return _interstitials.ShowAsync(std::move(placement));
}
bool AdService::ForceInterstitialUnavailable() const {
    return _interstitials.forceUnavailable;
}
void AdService::SetForceInterstitialUnavailable(bool on) {
    _interstitials.forceUnavailable = on;
}
bool AdService::ForceInterstitialAlways() const {
    return _interstitials.IsForcedAlways();
}
void AdService::SetForceInterstitialAlways(bool on) {
    _interstitials.SetForcedAlways(on);
}
bool AdService::IsBannerEnabled() const {
    // This is the document's switch, not whether a banner is on screen or its gate is open.
    return _config.BannerConfig().IsEnabled;
}
std::string AdService::BannerGateStatus() const {
    return _banner.GateStatus();
}
void AdService::ShowBanner() {
    _banner.ForceShow();
}
void AdService::HideBanner() {
    _banner.HideBanner();
}
void AdService::ReportInterstitialNotReady(const std::string& placement) {
    _interstitials.ReportNotReady(placement);
}
std::optional<PopupHandle> AdService::TryShowPendingNoAdsPopup() {
    return _noAdsOffer.TryShowPending();
}
void AdService::MarkNoAdsPopupShown() {
    _noAdsOffer.MarkShown();
}

} // namespace Vostrelin
