/*
 * Starts the attribution SDK once the ad service is ready, then passes it purchases, ad
 * impressions and conversion values. Until the start, purchases and impressions wait in two
 * bounded queues, which are flushed when the SDK is up or counted and thrown away when the start
 * fails. _isSdkInitialized is the switch between holding and sending, so it has to be set before
 * the queues are flushed. In the other direction, the SDK's attribution answers are ranked, and
 * the best one is reported to analytics once.
 */
#include "game/analytics/attribution/TenjinService.h"

#include "engine/platform/Application.h"
#include "game/ads/AdService.h"
#include "game/analytics/AnalyticsService.h"
#include "game/analytics/SdkKeys.h"
#include "game/backend/JsonMembers.h"
#include "game/device/consent/ConsentService.h"
#include "game/device/user/UserService.h"

namespace Vostrelin {
namespace {

// Both limits hold per queue: a ninth purchase or a seventeenth impression that comes before the
// start is not kept.
constexpr size_t MaxDeferredTransactions = 8;
constexpr size_t MaxPendingImpressions = 16;
constexpr double GateWaitSeconds = 45;
constexpr double MediaSourceSettleSeconds = 20;
constexpr char MediaSourceUnknown[] = "not set";
constexpr char MediaSourceOrganic[] = "Organic";

// The order matters: TakeAttributionInfo compares ranks with >, so a later enumerator replaces an
// earlier one.
enum class Rank { None, Unknown, Organic, Network };

Rank RankOf(const std::string& source) {
    if (source.empty()) return Rank::None;
    if (source == MediaSourceUnknown) return Rank::Unknown;
    return source == MediaSourceOrganic ? Rank::Organic : Rank::Network;
}

} // namespace

// Subscribes before the start begins, so impressions paid during the wait for the ad service are
// buffered. The start itself runs detached, and the caller does not wait up to 45 seconds for it.
Task<> TenjinService::Initialize(CancellationToken ct) {
    _journal.RevenuePaid.Subscribe(this, &TenjinService::OnAdRevenuePaid);
    _sdk.AttributionInfo.Subscribe(this, &TenjinService::OnAttributionInfo);
    Application::Current().OnPause.Subscribe(this, &TenjinService::OnAppPause);
    StartAsync(ct).Forget();
    return {};
}

void TenjinService::Dispose() {
    _journal.RevenuePaid.Unsubscribe(this);
    _sdk.AttributionInfo.Unsubscribe(this);
    Application::Current().OnPause.Unsubscribe(this);
    // Cancels the token that ReportMediaSourceAsync waits on. StartAsync runs on the token given
    // to Initialize instead.
    _lifetime.Cancel();
}

Task<> TenjinService::StartAsync(CancellationToken ct) {
    try {
        _analytics.TrySendEvent("tenjin_init_started");
        // Checked ahead of the gate, so a build without a key gives up at once instead of waiting
        // 45 seconds first.
        if (_keys.attributionApiKey.empty()) {
            Log::Error("[TenjinService] SDK key is empty — Tenjin is disabled. Set TenjinCredentials.ApiKey from the "
                       "Tenjin dashboard.");
            _analytics.TrySendEvent("tenjin_init_skipped_no_key");
            co_return AbandonQueues("no_api_key");
        }
        if (!co_await WaitUntilOrTimeout([this] { return _adService.IsFullyInitialized(); }, GateWaitSeconds, ct)) {
            // A false result does not tell a cancelled wait from one that ran out. Throwing here
            // keeps a cancellation from being reported as a gate timeout.
            ct.ThrowIfCancelled();
            Log::Error(
                "[TenjinService] gate 'ad_service' did not open within {}s — Tenjin init aborted for this session.",
                GateWaitSeconds);
            _analytics.TrySendEvent("tenjin_init_gate_timeout", {{"gate", "ad_service"}});
            co_return AbandonQueues("ad_service_gate_timeout");
        }
        co_await StartSdkAsync();
    } catch (const std::exception&) {
        _analytics.SendErrorEvent("TenjinService", "init failed", std::current_exception());
        // Does nothing more if the failure came after FlushQueues had emptied both queues.
        AbandonQueues("init_failed");
    }
}

// The order is the point here: the key, store type and consent state are set before Connect, so
// the first connection already carries them. Exceptions are left to StartAsync, which reports them
// and drops the queues.
Task<> TenjinService::StartSdkAsync() {
    const bool gdprConsent = _consent.IsTrackingAllowed();
    // The answer goes into the tenjin_init_completed event and nowhere else; the opt-in below
    // rests on gdprConsent and the ad service.
    const bool att = co_await _consent.CheckTrackingPermissionAsync(/*fallback=*/false);
    _sdk.Configure(_keys.attributionApiKey);
    _sdk.SetAppStoreType(Sdk::AppStoreType::GooglePlay);
    _sdk.SetCacheEventSetting(true);
    const std::string consentState = ApplyConsentState(gdprConsent);
    _sdk.SetCustomerUserId(_user.UserId());
    Log::Info("[TenjinService] SetCustomerUserId: {}", _user.UserId());
    _sdk.Connect();

    // Must come before the flush: ReportTransaction asks IsReadyToSend and would put a flushed
    // purchase straight back into the queue. Handlers of OnSdkInitialized can send from here on
    // too, and what they send goes out ahead of the queued items.
    _isSdkInitialized = true;
    OnSdkInitialized.Raise();
    FlushQueues();
    _analytics.TrySendEvent("tenjin_ilrd_state", {{"defineActive", true}, {"adapterRegistered", true}});
    _sdk.RequestAttributionInfo();
    _analytics.TrySendEvent("tenjin_init_completed", {{"isGdprUser", _adService.IsGdprUser()},
                                                      {"geography", _adService.ConsentGeography()},
                                                      {"gdprConsentGranted", gdprConsent},
                                                      {"attConsentGranted", att},
                                                      {"consentState", consentState}});
}

// Outside GDPR the player is opted in. Under GDPR the SDK first reads the choice from the consent
// platform by itself; if that throws, the consent flag read at the start decides, and it also
// fills both DMA parameters. The returned name ends up as consentState in the init event.
std::string TenjinService::ApplyConsentState(bool gdprConsentGranted) {
    if (!_adService.IsGdprUser()) {
        _sdk.SetOptedIn(true);
        return "non_gdpr_opt_in";
    }
    try {
        const bool optedIn = _sdk.OptInOutUsingCmp();
        Log::Info("[TenjinService] CMP consent applied: optedIn={}", optedIn ? "True" : "False");
        return optedIn ? "cmp_opt_in" : "cmp_opt_out";
    } catch (const std::exception& error) {
        Log::Error("[TenjinService] OptInOutUsingCMP failed: {}", error.what());
    }
    _sdk.SetOptedIn(gdprConsentGranted);
    _sdk.SetDmaParameters(gdprConsentGranted, gdprConsentGranted);
    return gdprConsentGranted ? "fallback_opt_in" : "fallback_opt_out";
}

void TenjinService::FlushQueues() {
    if (!_deferredTransactions.empty())
        Log::Info("[TenjinService] Flushing {} deferred transaction(s)", _deferredTransactions.size());
    // The queue is swapped for an empty one before the loop, so ReportTransaction never changes
    // the list being walked.
    for (const auto& transaction : std::exchange(_deferredTransactions, {}))
        ReportTransaction(transaction);
    if (!_pendingImpressions.empty())
        Log::Info("[TenjinService] Flushing {} buffered impression(s)", _pendingImpressions.size());
    // Can walk the member itself, since SendImpression adds nothing to it and catches its own
    // failures.
    for (const Json& impression : _pendingImpressions)
        SendImpression(impression);
    _pendingImpressions.clear();
}

// Swapping in empty queues counts and clears them in one step. With 2 purchases and 5 impressions
// held, one event carries both numbers; with nothing held there is neither a log line nor an
// event.
void TenjinService::AbandonQueues(const std::string& reason) {
    const auto transactions = static_cast<int>(std::exchange(_deferredTransactions, {}).size());
    const auto impressions = static_cast<int>(std::exchange(_pendingImpressions, {}).size());
    if (transactions + impressions == 0) return;
    Log::Warning("[TenjinService] Abandoning {} transaction(s) and {} impression(s) — {}", transactions, impressions,
                 reason);
    _analytics.TrySendEvent("tenjin_queues_abandoned",
                            {{"reason", reason}, {"transactions", transactions}, {"impressions", impressions}});
}

void TenjinService::OnAppPause(bool paused) {
    // Before the start a resume is ignored, as StartSdkAsync makes the first connection itself.
    if (paused || !IsReadyToSend()) return;
    try {
        _sdk.Connect();
        Log::Info("[TenjinService] Connect on resume");
    } catch (const std::exception&) {
        _analytics.SendErrorEvent("TenjinService", "connect on resume failed", std::current_exception());
    }
}

// Sends, holds or skips, with an analytics event for each outcome. A purchase held and later
// flushed therefore shows up twice in analytics, first as deferred and then as reported.
void TenjinService::ReportTransaction(const Sdk::StoreTransaction& transaction) {
    const AnalyticsParams params{{"productId", transaction.ProductId}, {"orderId", transaction.OrderId}};
    if (IsReadyToSend()) {
        _sdk.Transaction(transaction);
        Log::Info("[TenjinService] Transaction reported: {} {} {} order={}", transaction.ProductId,
                  transaction.UnitPrice, transaction.CurrencyCode, transaction.OrderId);
        _analytics.TrySendEvent("tenjin_transaction_reported", params);
    } else if (_deferredTransactions.size() < MaxDeferredTransactions) {
        Log::Info("[TenjinService] Transaction deferred until SDK init ({})", transaction.ProductId);
        _deferredTransactions.push_back(transaction);
        _analytics.TrySendEvent("tenjin_transaction_deferred", params);
    } else {
        Log::Warning("[TenjinService] Transaction skipped — deferred queue full ({})", transaction.ProductId);
        _analytics.TrySendEvent("tenjin_transaction_skipped", params);
    }
}

void TenjinService::OnAdRevenuePaid(const AdRevenueJournal::Entry& entry) {
    const Sdk::AdInfo& ad = entry.AdInfo;
    // Forwarding comes before the breadcrumb check, so the limit of ten cuts down the analytics
    // events and not what the SDK gets.
    ForwardImpression(ad);
    if (_impressionBreadcrumbsLeft == 0) return;
    --_impressionBreadcrumbsLeft;
    _analytics.TrySendEvent("tenjin_ilrd_impression_seen", {{"network", ad.networkName},
                                                            {"format", ad.adFormat},
                                                            {"revenue", ad.revenue},
                                                            {"adUnitId", ad.adUnitId},
                                                            {"creativeId", ad.creativeId}});
}

void TenjinService::ForwardImpression(const Sdk::AdInfo& ad) {
    // Tested before the payload is built, to spare the work for an impression that would be
    // dropped. The first five drops are logged and sent to analytics; later ones pass in silence.
    if (!IsReadyToSend() && _pendingImpressions.size() >= MaxPendingImpressions) {
        if (_impressionSkipBreadcrumbsLeft < 1) return;
        --_impressionSkipBreadcrumbsLeft;
        Log::Warning("[TenjinService] Impression dropped — buffer full ({})", ad.adFormat);
        _analytics.TrySendEvent("tenjin_impression_skipped", {{"format", ad.adFormat}});
        return;
    }
    Json impression;
    // A failure here, such as in reading the ad SDK's configuration, costs this one impression;
    // OnAdRevenuePaid still goes on to its breadcrumb.
    try {
        impression = {{"revenue", ad.revenue},
                      {"ad_revenue_currency", "USD"},
                      {"country", _adSdk.Configuration().countryCode},
                      {"network_name", ad.networkName},
                      {"ad_unit_id", ad.adUnitId},
                      {"format", ad.adFormat},
                      {"placement", ad.placement},
                      {"network_placement", ad.networkPlacement},
                      {"creative_id", ad.creativeId},
                      {"revenue_precision", ad.revenuePrecision}};
    } catch (const std::exception& error) {
        Log::Error("[TenjinService] failed to build impression payload: {}", error.what());
        return;
    }
    if (IsReadyToSend()) {
        SendImpression(impression);
    } else {
        Log::Info("[TenjinService] Impression buffered until SDK init ({})", ad.adFormat);
        _pendingImpressions.push_back(std::move(impression));
    }
}

// Catches per impression, so that one failure does not keep FlushQueues from sending the rest.
void TenjinService::SendImpression(const Json& impression) {
    try {
        _sdk.Impression(impression);
        Log::Info("[TenjinService] Impression sent to Tenjin: {}", DumpJson(impression));
    } catch (const std::exception& error) {
        Log::Error("[TenjinService] failed to forward impression: {}", error.what());
    }
}

bool TenjinService::UpdatePostbackConversionValue(int conversionValue, const std::string& coarseValue,
                                                  bool lockWindow) {
    // Unlike purchases, a value that comes too early is not queued: false tells the caller that it
    // still has to be sent.
    if (!IsReadyToSend()) return false;
    _sdk.UpdatePostbackConversionValue(conversionValue, coarseValue, lockWindow);
    Log::Info("[TenjinService] SKAN conversion value sent: fine={} coarse={} lock={}", conversionValue, coarseValue,
              lockWindow ? "True" : "False");
    return true;
}

// Keeps exceptions, including those thrown by handlers of OnAttributionInfoReceived, from reaching
// the SDK's event.
void TenjinService::OnAttributionInfo(const Json& info) {
    try {
        TakeAttributionInfo(info);
    } catch (const std::exception&) {
        _analytics.SendErrorEvent("TenjinService", "attribution info handler threw", std::current_exception());
    }
}

void TenjinService::TakeAttributionInfo(const Json& info) {
    std::string source = JsonMembers::Text(info, "ad_network").value_or("");
    // No answer at all counts as "not set", while an answer that names no network counts as
    // "Organic".
    if (source.empty()) source = info.is_null() ? MediaSourceUnknown : MediaSourceOrganic;
    Log::Info("[TenjinService] attribution info received, media_source: {}", source);

    if (!_mediaSourceReported) {
        // Only a higher rank replaces the pending source. "Organic" gives way to a network name, a
        // later "Organic" does not push that name out, and of two networks the first stays.
        if (RankOf(source) > RankOf(_pendingMediaSource)) _pendingMediaSource = source;
        if (!_mediaSourceSendScheduled) {
            // The first answer starts the one wait; later answers just improve the pending source
            // while it runs.
            _mediaSourceSendScheduled = true;
            ReportMediaSourceAsync().Forget();
        }
    }
    OnAttributionInfoReceived.Raise(info);
}

/// The first answer is often "Organic" only because the vendor has not matched the install yet.
Task<> TenjinService::ReportMediaSourceAsync() {
    // Ends early once a network is known. If one arrives 6 seconds after "Organic", it is reported
    // then; if none comes, "Organic" goes out after 20 seconds. The result is ignored, because a
    // timeout simply means taking the best source so far.
    co_await WaitUntilOrTimeout([this] { return RankOf(_pendingMediaSource) == Rank::Network; },
                                MediaSourceSettleSeconds, _lifetime.Token());
    _mediaSourceReported = true;
    _analytics.TrySendEvent("tenjin_media_source",
                            {{"media_source", _pendingMediaSource.empty() ? MediaSourceUnknown : _pendingMediaSource}});
}

} // namespace Vostrelin
