/*
 * Reports ad revenue, purchases, completed levels and progress milestones to the social events
 * SDK. PostInitialize starts the counting at once and leaves the SDK's start to a task that waits
 * for consent and ads. Once the SDK is up, OnInitComplete passes on the consent flags,
 * BeginReporting sends overdue milestones and subscribes to levels and purchases, and the ad
 * revenue sink is attached last. The reporting handlers send only while both _initialized and
 * _consentAllowed hold. Milestone progress lives in the progress record, so it can outlast a run
 * that could not send.
 */
#include "game/analytics/attribution/FacebookEventsService.h"

#include "game/ads/AdService.h"
#include "game/analytics/SdkKeys.h"
#include "game/analytics/attribution/FacebookEventConstants.h"
#include "game/analytics/attribution/MetaMilestones.h"
#include "game/common/GameEvents.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/device/consent/ConsentService.h"
#include "game/levels/LevelController.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/shop/PurchaseService.h"
#include "sdk/attribution/ISocialEventsSdk.h"

#include <fmt/ranges.h>

namespace Vostrelin {
namespace {

using namespace FacebookEventConstants;

/// No event of the social network is worth a flow of the game: a failure of one is logged as an error and goes no
/// further. False when it failed.
template <class Action>
bool Guarded(fmt::format_string<const char*> failure, Action&& action) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        Log::Error(failure, error.what());
        return false;
    }
}

} // namespace

void MetaAppEventsRemoteConfig::Describe(Fields& f) {
    f("enabled", Enabled);
    f("ad_impression", AdImpression);
    f("city_milestones", CityMilestones);
    f("flight_milestones", FlightMilestones);
}

Task<> FacebookEventsService::PostInitialize(CancellationToken ct) {
    // Ahead of the wait for consent, so that impressions paid in the meantime are held for the
    // sink.
    _revenueTracker.Start();
    StartMilestoneCounters();
    // Not awaited, so that PostInitialize returns while consent is still pending.
    InitFacebookAfterConsent(ct).Forget();
    return {};
}

void FacebookEventsService::Dispose() {
    _gameEvents.OnLevelCompleted.Unsubscribe(this);
    _purchases.OnPurchaseRevenueReported.Unsubscribe(this);
    // Only then was the level controller looked up: a teardown makes no service.
    if (_milestoneCountersStarted) _levels->OnFlightCompleted.Unsubscribe(this);
    // The sink captures this service, so the tracker has to let go of it here.
    _revenueTracker.Dispose();
}

void FacebookEventsService::StartMilestoneCounters() {
    if (std::exchange(_milestoneCountersStarted, true)) return;
    // The baseline comes before the subscriptions. Taken later, it could count a city just
    // completed as old progress, and that city's milestone would not be sent.
    Guarded("[FB] Milestone baseline threw: {}", [this] { MetaMilestones::EnsureBaseline(_save.GameData()); });
    _gameEvents.OnLevelCompleted.Subscribe(this, [this] {
        Guarded("[FB] OnCityCompletedForMilestones threw: {}", [this] { OnCityCompletedForMilestones(); });
    });
    _levels->OnFlightCompleted.Subscribe(
        this, [this] { Guarded("[FB] OnFlightCompletedForMilestones threw: {}", [this] { TrySendMilestones(); }); });
}

Task<> FacebookEventsService::InitFacebookAfterConsent(CancellationToken ct) {
    // The ad service is not asked until the consent agents are ready.
    co_await WaitUntil([this] { return _consent.IsConsentAgentsReady() && _adService->IsFullyInitialized(); }, ct);
    // The answer is copied here, and the handlers test the copy, not the consent service.
    _consentAllowed = _consent.IsTrackingAllowed();
    _attAuthorized = co_await _consent.CheckTrackingPermissionAsync(/*fallback=*/true);
    const Outcome<bool> started = co_await _sdk.Initialize(_keys.socialAppId).WithCancellation(ct).Settled();
    // Cancellation leaves by exception at this point, so that it is not logged as a failed start.
    started.ThrowIfCancelled();
    if (started.Failed()) co_return Log::Error("[FB] Initialize threw: {}", started.Message());
    if (!started.Value()) co_return Log::Error("[FB] The SDK is not initialised after its init callback.");
    if (!Guarded("[FB] OnInitComplete threw: {}", [this] { OnInitComplete(); }))
        _initialized = false; // nothing more is sent in this run
}

void FacebookEventsService::OnInitComplete() {
    const bool allowed = _consentAllowed;
    // The flags go in ahead of ActivateApp, so that the SDK has them before its first event.
    // advertiserTracking follows the platform's permission, the others the player's consent; the
    // "LDU" option goes along only when consent is refused.
    Guarded("[FB] ApplyConsentFlags threw: {}", [&] {
        _sdk.SetConsent(
            {.advertiserTracking = _attAuthorized,
             .autoLogAppEvents = allowed,
             .advertiserIdCollection = allowed,
             .dataProcessingOptions = allowed ? std::vector<std::string>{} : std::vector<std::string>{"LDU"}});
    });
    if (allowed) {
        _sdk.ActivateApp();
        Log::Info("[FB] Event sent: {}", Events::ActivatedApp);
    }
    // Must be set before BeginReporting and SetSink, which both send at once: with the flag still
    // false, the milestones would go on waiting and the held ad records would be used up unsent.
    _initialized = true;
    Log::Info("[FB] Initialized. consent={} att={} appId={}", allowed ? "True" : "False",
              _attAuthorized ? "True" : "False", _keys.socialAppId);

    if (allowed) Guarded("[FB] TrySendCompletedRegistration threw: {}", [this] { SendRegistrationOnce(); });
    BeginReporting();
    // Comes last, since SetSink replays the held records at once and OnAdRevenue reads the
    // configuration that BeginReporting has just loaded. Without consent the replay only logs the
    // records and empties the queue.
    _revenueTracker.SetSink([this](const FacebookAdRevenueTracker::AdRevenueRecord& record) {
        Guarded("[FB] OnAdRevenue threw: {}", [&] { OnAdRevenue(record); });
    });
}

void FacebookEventsService::BeginReporting() {
    // With no record to be had the defaults apply, and they have milestones and ad impressions
    // switched on.
    _milestoneConfig = _remoteConfig.TryGetRemoteConfig<MetaAppEventsRemoteConfig>(RemoteConfigKeys::MetaAppEvents)
                           .value_or(MetaAppEventsRemoteConfig{});
    Log::Info("[FB] Milestone events: enabled={} adImpression={} cities=[{}] flights=[{}]",
              _milestoneConfig.Enabled ? "True" : "False", _milestoneConfig.AdImpression ? "True" : "False",
              fmt::join(_milestoneConfig.CityMilestones, ","), fmt::join(_milestoneConfig.FlightMilestones, ","));
    // Stores the moved markers, so that the next run does not send the same milestones again.
    if (TrySendMilestones()) _save.SaveGame();

    _gameEvents.OnLevelCompleted.Subscribe(this, [this](int level) {
        // Tested at each event, because a failure later in OnInitComplete clears _initialized when
        // this handler is already subscribed.
        if (!_initialized || !_consentAllowed) return;
        Guarded("[FB] OnLevelCompleted threw: {}", [&] {
            _sdk.LogAppEvent(Events::AchievedLevel, {}, {{ParameterKeys::Level, std::to_string(level)}});
            Log::Info("[FB] Event sent: {} level={}", Events::AchievedLevel, level);
        });
    });
    _purchases.OnPurchaseRevenueReported.Subscribe(this, [this](const StorePurchase& purchase) {
        if (!_initialized || !_consentAllowed) return;
        Guarded("[FB] OnIapPurchaseRevenueReported threw: {}", [&] { OnPurchase(purchase); });
    });
}

void FacebookEventsService::SendRegistrationOnce() {
    if (_save.GameData().facebookRegistrationSent) return;
    _sdk.LogAppEvent(Events::CompletedRegistration, {},
                     {{ParameterKeys::RegistrationMethod, ParameterValues::RegistrationMethodAnonymous}});
    // Set only after the call has returned: if it throws, the registration stays unsent in the
    // record and a later run tries again.
    _save.GameData().facebookRegistrationSent = true;
    _save.SaveGame();
    Log::Info("[FB] Event sent: {}", Events::CompletedRegistration);
}

void FacebookEventsService::OnCityCompletedForMilestones() {
    // The index counts from zero and the record counts cities from one, so index 4 is city 5. A
    // first completion is entered in the record even while nothing can be sent.
    const int city = _levels->LoadedLevelIndex();
    if (MetaMilestones::CountCityCompleted(_save.GameData(), city))
        TrySendMilestones();
    else
        Log::Info("[FB] City {} completed again: no milestone event.", city + 1);
}

bool FacebookEventsService::TrySendMilestones() {
    bool sentAny = false;
    Guarded("[FB] TrySendMilestones threw: {}", [&] { sentAny = SendDueMilestones(); });
    return sentAny;
}

bool FacebookEventsService::SendDueMilestones() {
    RazUvorOziz& record = _save.GameData();
    // The baseline is taken even when nothing can be sent. The return after it leaves the markers
    // alone, so that milestones reached in the meantime stay due.
    MetaMilestones::EnsureBaseline(record);
    if (!_initialized || !_consentAllowed) return false;

    // Each marker moves as its event goes out, so that a failure part way sends none of them twice.
    bool sentAny = false;
    const auto send = [&](const std::string& name, int cities, int flights) {
        // With milestones switched off nothing goes out, yet the markers below still move, so
        // switching them on later does not bring the passed ones back.
        if (!_milestoneConfig.Enabled) return;
        _sdk.LogAppEvent(
            name, {},
            {{ParameterKeys::Level, std::to_string(cities)}, {ParameterKeys::TotalFlights, std::to_string(flights)}});
        Log::Info("[FB] Event sent: {} cities={} flights={}", name, cities, flights);
        sentAny = true;
    };
    const int cities = record.metaFurthestCityCompleted;
    // With 4 sent and 7 reached, the default list gives 5, 6 and 7: three events, each with the
    // current flight total.
    for (const int due : MetaMilestones::Due(_milestoneConfig.CityMilestones, record.metaCityMilestoneSent, cities)) {
        send(Events::CityCompletedPrefix + std::to_string(due), due, record.totalFlights);
        record.metaCityMilestoneSent = due;
    }
    // The marker also moves past cities that are no milestone. With 20 sent and 22 reached it
    // becomes 22, so a 21 added to the configuration later is not sent in arrears.
    record.metaCityMilestoneSent = std::max(record.metaCityMilestoneSent, cities);

    const int flights = record.totalFlights;
    for (const int due :
         MetaMilestones::Due(_milestoneConfig.FlightMilestones, record.metaFlightMilestoneSent, flights)) {
        // The roles are swapped here: the flight count is the milestone, and the level parameter
        // carries the furthest city.
        send(Events::FlightsPrefix + std::to_string(due), cities, due);
        record.metaFlightMilestoneSent = due;
    }
    record.metaFlightMilestoneSent = std::max(record.metaFlightMilestoneSent, flights);
    return sentAny;
}

void FacebookEventsService::OnAdRevenue(const FacebookAdRevenueTracker::AdRevenueRecord& record) {
    if (!_initialized || !_consentAllowed)
        return Log::Info("[FB] AdImpression not sent: initialized={} consentAllowed={} format={} revenue={}",
                         _initialized ? "True" : "False", _consentAllowed ? "True" : "False", record.AdFormat,
                         record.Revenue);
    if (!_milestoneConfig.AdImpression)
        return Log::Info(
            "[FB] AdImpression not sent: off in remote config (meta_app_events.ad_impression) format={} revenue={}",
            record.AdFormat, record.Revenue);
    // An ad record carries no currency of its own, so its revenue is reported as USD.
    _sdk.LogAppEvent(Events::AdImpression, static_cast<float>(record.Revenue),
                     {{ParameterKeys::Currency, ParameterValues::DefaultCurrencyUsd},
                      {ParameterKeys::AdFormat, record.AdFormat},
                      {ParameterKeys::AdSource, record.AdSource},
                      {ParameterKeys::AdUnitId, record.AdUnitId},
                      {ParameterKeys::Placement, record.Placement}});
    Log::Info("[FB] Event sent: {} format={} revenue={} source={}", Events::AdImpression, record.AdFormat,
              record.Revenue, record.AdSource);
}

void FacebookEventsService::OnPurchase(const StorePurchase& purchase) {
    if (purchase.price <= 0)
        Log::Info("[FB] Purchase event with amount=0 for productId='{}' (missing price metadata); sending anyway for "
                  "attribution.",
                  purchase.productId);
    const std::string currency =
        purchase.currencyCode.empty() ? ParameterValues::DefaultCurrencyUsd : purchase.currencyCode;
    _sdk.LogPurchase(purchase.price, currency,
                     {{ParameterKeys::ContentId, purchase.productId},
                      {ParameterKeys::ContentType, ParameterValues::ContentTypeIap}});
    Log::Info("[FB] Event sent: {} productId='{}' amount={} currency={}", Events::Purchased, purchase.productId,
              purchase.price, currency);
}

std::string FacebookEventsService::MilestoneDebugInfo() const {
    // Answered first, so that the progress record is not read when there is none.
    if (!_save.HasSaveData()) return "Meta milestones: no save";
    const RazUvorOziz& data = _save.GameData();
    const auto flag = [](bool on) { return on ? "True" : "False"; };
    return fmt::format("Meta milestones: sdk={} consent={} enabled={} baselined={} adImpression={}\nfurthest city={} "
                       "(sent up to {}) flights={} (sent up to {})",
                       flag(_initialized), flag(_consentAllowed), flag(_milestoneConfig.Enabled),
                       flag(data.metaMilestonesBaselined), flag(_milestoneConfig.AdImpression),
                       data.metaFurthestCityCompleted, data.metaCityMilestoneSent, data.totalFlights,
                       data.metaFlightMilestoneSent);
}

void FacebookEventsService::SendDevTestEvent() {
    if (!_initialized) {
        Log::Info("[FB] Dev test skipped: SDK not initialized.");
        return;
    }
    try {
        _sdk.LogAppEvent("snoutly_dev_test", std::nullopt, Json::object());
        Log::Info("[FB] Event sent: snoutly_dev_test");
    } catch (const std::exception& error) {
        Log::Error("[FB] SendDevTestEvent threw: {}", error.what());
    }
}

} // namespace Vostrelin
