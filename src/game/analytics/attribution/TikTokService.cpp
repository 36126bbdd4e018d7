/*
 * Passes ad revenue, purchases and completed levels to the TikTok SDK, as far as the remote config
 * allows each kind. The game's events reach their handlers, which wrap the SDK call in an action
 * and give it to Send; that runs the action, holds it or drops it, depending on _started and
 * _abandoned. Meanwhile StartAsync waits for the consent and ad gate, and then either starts the
 * SDK and releases the held actions or abandons them. _state is a readable account of this for the
 * developer panel, though Abandon also tests its text.
 */
#include "game/analytics/attribution/TikTokService.h"

#include "engine/core/Crypto.h"
#include "engine/core/Enum.h"
#include "engine/core/Format.h"
#include "engine/core/Strings.h"
#include "game/ads/AdService.h"
#include "game/analytics/AnalyticsService.h"
#include "game/analytics/SdkKeys.h"
#include "game/common/GameEvents.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/device/consent/ConsentService.h"
#include "game/device/user/UserService.h"
#include "game/shop/PurchaseService.h"
#include "sdk/attribution/IShortVideoSdk.h"

namespace Vostrelin {
namespace {

constexpr double GateWaitSeconds = 45;
constexpr size_t MaxPendingEvents = 32;
constexpr char MaxMediationPlatform[] = "house_ads";

// For events that bring no id of their own: ad revenue, and purchases without a transaction id.
std::string NewEventId() {
    return Strings::Replace(Crypto::NewGuid(), "-", "");
}

} // namespace

TikTokCredentials TikTokCredentials::Of(const SdkKeys& keys) {
    return {.AppId = keys.packageId, .TikTokAppId = keys.shortVideoAppId, .AppSecret = keys.shortVideoAppSecret};
}

void TikTokSdkRemoteConfig::Describe(Fields& f) {
    f("Enabled", Enabled);
    f("SendAdRevenue", SendAdRevenue);
    f("SendPurchases", SendPurchases);
    f("SendLevels", SendLevels);
}

Task<> TikTokService::Initialize(CancellationToken ct) {
    // Without a remote record the current settings stay. They are read once here, so a later
    // change does not alter the subscriptions made below.
    _config = _remoteConfig.TryGetRemoteConfig<TikTokSdkRemoteConfig>(RemoteConfigKeys::TikTokSdk).value_or(_config);
    if (!_config.Enabled) {
        _state = "disabled by remote config";
        Log::Info("[TikTok] Disabled by remote config 'tiktok_sdk'.");
        return {};
    }
    // Subscribed before the start, so that what happens while the gate is still closed is held by
    // Send and not lost.
    if (_config.SendAdRevenue) _journal.RevenuePaid.Subscribe(this, &TikTokService::OnAdRevenuePaid);
    if (_config.SendPurchases) _purchases.OnPurchaseRevenueReported.Subscribe(this, &TikTokService::OnPurchase);
    if (_config.SendLevels) _gameEvents.OnLevelCompleted.Subscribe(this, &TikTokService::OnLevelCompleted);
    StartAsync(ct).Forget();
    return {};
}

void TikTokService::Dispose() {
    _journal.RevenuePaid.Unsubscribe(this);
    _purchases.OnPurchaseRevenueReported.Unsubscribe(this);
    _gameEvents.OnLevelCompleted.Unsubscribe(this);
}

Task<> TikTokService::StartAsync(CancellationToken ct) {
    _analytics.TrySendEvent("tiktok_init_started");
    try {
        // An empty reason means the gate is open; other texts say why it is not and go to
        // analytics as they are.
        if (const std::string reason = co_await WaitForGateAsync(ct); reason.empty()) {
            co_await StartSdkAsync();
        } else {
            _analytics.TrySendEvent("tiktok_init_skipped", {{"reason", reason}});
            Abandon(reason);
        }
    } catch (const std::exception&) {
        _analytics.SendErrorEvent("TikTokService", "init failed", std::current_exception());
        Abandon("init_failed");
    }
}

// Checks in order of cost: credentials at once, then up to 45 seconds for the gate, then consent.
// Consent is read last because the player's answer counts only when the consent agents are ready.
Task<std::string> TikTokService::WaitForGateAsync(CancellationToken ct) {
    if (!TikTokCredentials::Of(_keys).IsConfigured()) {
        // The credentials come from "config/sdk_keys".
        Log::Error("[TikTok] Credentials are empty — TikTok SDK is disabled. Fill TikTokCredentials from TikTok "
                   "Events Manager.");
        co_return "no_credentials";
    }
    const auto isOpen = [this] { return _consent.IsConsentAgentsReady() && _adService.IsFullyInitialized(); };
    if (!co_await WaitUntilOrTimeout(isOpen, GateWaitSeconds, ct)) {
        Log::Error("[TikTok] The mediation/consent gate did not open within {} s — SDK not started.", GateWaitSeconds);
        co_return "ad_service_gate_timeout";
    }
    if (_consent.IsTrackingAllowed()) co_return "";
    // Set here because Abandon would otherwise write the bare reason code into the state.
    _state = "no GDPR consent";
    Log::Info("[TikTok] No GDPR consent — SDK not started this session.");
    co_return "no_consent";
}

Task<> TikTokService::StartSdkAsync() {
    const bool att = co_await _consent.CheckTrackingPermissionAsync(/*fallback=*/false);
    // The country is an extra for ad revenue events, so failing to get it gives a warning and the
    // start goes on.
    try {
        _countryCode = _adSdk.Configuration().countryCode;
    } catch (const std::exception& error) {
        Log::Warning("[TikTok] The mediation SDK's country code is unavailable: {}", error.what());
    }
    const TikTokCredentials credentials = TikTokCredentials::Of(_keys);
    // The task is kept and not awaited here. The held events are thus released without waiting for
    // the SDK's answer, which ReportInitResultAsync takes up on its own.
    Task<> initialization = _sdk.Initialize(credentials.AppId, credentials.TikTokAppId, credentials.AppSecret);
    _state = "started, waiting for the SDK";
    _started = true;
    // The SDK's answer may come at once; the state it leaves must not be overwritten by the one above.
    ReportInitResultAsync(std::move(initialization)).Forget();
    // Comes before the held events are released, so that the SDK knows the user by the time it
    // gets them.
    if (!_user.UserId().empty()) _sdk.Identify(_user.UserId());

    if (!_pendingEvents.empty()) Log::Info("[TikTok] Sending {} event(s) held until SDK start.", _pendingEvents.size());
    // _started is already true and the list already swapped out, so an event raised during this
    // loop runs at once instead of growing the list being walked.
    for (const auto& action : std::exchange(_pendingEvents, {}))
        action();
    Log::Info("[TikTok] {}", Format("Started. debug={0} att={1} adRevenue={2} purchases={3} levels={4}", IsDebugMode,
                                    att, _config.SendAdRevenue, _config.SendPurchases, _config.SendLevels));
    // Says that the start was carried out, not that the SDK succeeded: a failure of its
    // initialization is sent separately as tiktok_init_failed, and both can occur in one session.
    _analytics.TrySendEvent(
        "tiktok_init_completed",
        {{"isGdprUser", _adService.IsGdprUser()}, {"attConsentGranted", att}, {"debugMode", IsDebugMode}});
}

// Runs detached, so it has to catch the failure itself and turn it into a state, a log line and an
// event.
Task<> TikTokService::ReportInitResultAsync(Task<> initialization) {
    try {
        co_await initialization;
        _state = "running";
        _testEventCode = _sdk.GetTestEventCode();
        Log::Info("[TikTok] SDK initialized. Test event code: {}", _testEventCode);
    } catch (const std::exception& error) {
        _state = std::string("SDK init failed: ") + error.what();
        Log::Error("[TikTok] SDK init failed: {}", error.what());
        _analytics.TrySendEvent("tiktok_init_failed", {{"error", error.what()}});
    }
}

// From here on Send drops new events, unless the SDK had already started, since it tests _started
// first. A state still at "not started" gets the reason added, as in "not started:
// no_credentials"; a more telling one such as "no GDPR consent" is left alone.
void TikTokService::Abandon(const std::string& reason) {
    _abandoned = true;
    if (_state == "not started") _state = "not started: " + reason;
    if (const auto held = static_cast<int>(std::exchange(_pendingEvents, {}).size()); held > 0)
        _analytics.TrySendEvent("tiktok_events_abandoned", {{"reason", reason}, {"events", held}});
}

// Up to 32 actions wait for the start, and the next one is dropped with a warning. After Abandon
// they are dropped without one, as the reason has been logged or reported by then.
void TikTokService::Send(std::function<void()> action) {
    if (_started)
        action();
    else if (_abandoned)
        return;
    else if (_pendingEvents.size() < MaxPendingEvents)
        _pendingEvents.push_back(std::move(action));
    else
        Log::Warning("[TikTok] Event dropped — {} already held until SDK start.", MaxPendingEvents);
}

void TikTokService::OnAdRevenuePaid(const AdRevenueJournal::Entry& entry) {
    // Negative revenue is not passed on; zero is.
    if (entry.AdInfo.revenue < 0) return;
    // Copies the ad info, because the action may run long after the entry is gone. The country
    // code is read when the action runs, so events held before the start still get the one found
    // by StartSdkAsync.
    Send([this, ad = entry.AdInfo] {
        _sdk.TrackAdRevenue({{"device_ad_mediation_platform", MaxMediationPlatform},
                             {"revenue", ad.revenue},
                             {"country_code", _countryCode},
                             {"network_name", ad.networkName},
                             {"ad_unit_id", ad.adUnitId},
                             {"ad_format", ad.adFormat},
                             {"placement", ad.placement},
                             {"network_placement", ad.networkPlacement}},
                            NewEventId());
        ++_sentAdRevenue;
        Log::Info("[TikTok] ImpressionLevelAdRevenue sent: {} {} {} USD", ad.adFormat, ad.networkName, ad.revenue);
    });
}

void TikTokService::OnPurchase(const StorePurchase& purchase) {
    Send([this, purchase] {
        const std::string currency = purchase.currencyCode.empty() ? "USD" : purchase.currencyCode;
        // The store's transaction id serves as the event id when there is one, so the same
        // purchase reported twice would carry the same id both times. A purchase without a
        // currency goes out as USD.
        _sdk.TrackPurchase(purchase.price, currency, purchase.productId, PurchaseContentType,
                           purchase.transactionId.empty() ? NewEventId() : purchase.transactionId);
        ++_sentPurchases;
        Log::Info("[TikTok] Purchase sent: {} {} {}", purchase.productId, purchase.price, currency);
    });
}

void TikTokService::OnLevelCompleted(int levelIndex) {
    Send([this, levelIndex] {
        _sdk.TrackEvent("AchieveLevel", {{"level", levelIndex}}, "");
        // Counted inside the action, as the other two counters are, so DevDescribe's "sent" leaves
        // out what is still held or was dropped.
        ++_sentLevels;
        Log::Info("[TikTok] AchieveLevel sent: level={}", levelIndex);
    });
}

std::string TikTokService::DevDescribe() const {
    const auto flag = [](bool on) { return on ? "True" : "False"; };
    return "TikTok SDK: " + _state + "\n" +
           fmt::format("debug mode: {}, test event code: {}\n", flag(IsDebugMode),
                       _testEventCode.empty() ? "-" : _testEventCode) +
           fmt::format("config: adRevenue={} purchases={} levels={}\n", flag(_config.SendAdRevenue),
                       flag(_config.SendPurchases), flag(_config.SendLevels)) +
           fmt::format("sent: adRevenue={} purchases={} levels={}, held={}", _sentAdRevenue, _sentPurchases,
                       _sentLevels, _pendingEvents.size());
}

// Goes to the SDK directly and not through Send, so it is neither held before the start nor added
// to the sent counts. The flush asks the SDK to pass the event on right away, so that a tester can
// look for it.
void TikTokService::DevSendTestEvent() {
    if (!_started) {
        Log::Warning("[TikTok] Test event not sent — SDK not started ({}).", _state);
        return;
    }
    _sdk.TrackEvent("AchieveLevel", Json{{"level", 0}}, "");
    _sdk.Flush();
    Log::Info("[TikTok] Test AchieveLevel sent and flushed.");
}

} // namespace Vostrelin
