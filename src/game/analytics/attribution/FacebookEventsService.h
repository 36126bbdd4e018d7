#pragma once

#include "game/analytics/attribution/FacebookAdRevenueTracker.h"
#include "game/common/Game.h"
#include "game/common/IService.h"

namespace Sdk {
class ISocialEventsSdk;
} // namespace Sdk

namespace Vostrelin {

class AdService;
class ConsentService;
class GameEvents;
class IRemoteConfigProvider;
class LevelController;
class PurchaseService;
class SaveController;
struct SdkKeys;
struct StorePurchase;

/// The record of "meta_app_events".
struct MetaAppEventsRemoteConfig {
    bool Enabled = true;
    bool AdImpression = true;
    std::vector<int> CityMilestones{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                    17, 18, 19, 20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100};
    std::vector<int> FlightMilestones{5, 10, 15, 20, 30, 40, 50, 75, 100, 150, 200, 300, 500};

    void Describe(Fields& f);
};

/// Tells the social network of a player's milestones and revenue, as far as consent allows. Milestones that are
/// reached without it wait in the progress record. Not an essential service: its start reads the progress record,
/// which in the first stage would come before the cloud's copy could replace it.
class FacebookEventsService final : public IService, public IEssentialService, public IDisposable {
public:
    FacebookEventsService(Sdk::ISocialEventsSdk& sdk, const SdkKeys& keys, ConsentService& consent,
                          SaveController& save, PurchaseService& purchases, GameEvents& gameEvents,
                          FacebookAdRevenueTracker& revenueTracker, Lazy<AdService> adService,
                          IRemoteConfigProvider& remoteConfig, Lazy<LevelController> levels)
        : _sdk(sdk), _keys(keys), _consent(consent), _save(save), _purchases(purchases), _gameEvents(gameEvents),
          _revenueTracker(revenueTracker), _adService(adService), _remoteConfig(remoteConfig), _levels(levels) {}

    Task<> PostInitialize(CancellationToken ct) override;
    void Dispose() override;

    // For developers
    std::string MilestoneDebugInfo() const;
    void SendDevTestEvent();

private:
    /// From the start of the run, also while the SDK is not ready: what they count is sent when it is.
    void StartMilestoneCounters();
    Task<> InitFacebookAfterConsent(CancellationToken ct);
    void OnInitComplete();
    void BeginReporting();
    void SendRegistrationOnce();
    void OnCityCompletedForMilestones();
    /// True when any event went out.
    bool TrySendMilestones();
    bool SendDueMilestones();
    void OnAdRevenue(const FacebookAdRevenueTracker::AdRevenueRecord& record);
    void OnPurchase(const StorePurchase& purchase);

    Sdk::ISocialEventsSdk& _sdk;
    const SdkKeys& _keys;
    ConsentService& _consent;
    SaveController& _save;
    PurchaseService& _purchases;
    GameEvents& _gameEvents;
    FacebookAdRevenueTracker& _revenueTracker;
    Lazy<AdService> _adService;
    IRemoteConfigProvider& _remoteConfig;
    Lazy<LevelController> _levels;
    MetaAppEventsRemoteConfig _milestoneConfig;
    /// The SDK has started.
    bool _initialized = false;
    /// The player allows tracking; events are sent only then.
    bool _consentAllowed = false;
    /// The platform lets the advertiser track this device.
    bool _attAuthorized = false;
    /// The counters listen to cities and flights, once per run.
    bool _milestoneCountersStarted = false;
};

} // namespace Vostrelin
