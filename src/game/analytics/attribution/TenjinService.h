#pragma once

#include "engine/scene/Container.h"
#include "game/ads/revenue/AdRevenueJournal.h"
#include "game/common/IService.h"
#include "sdk/attribution/IAttributionSdk.h"

namespace Vostrelin {

class AdService;
class AnalyticsService;
class ConsentService;
class UserService;
struct SdkKeys;

/// Drives the install-attribution SDK. It starts for every player; consent decides whether it is opted in.
class TenjinService final : public IService, public IDisposable {
public:
    TenjinService(Sdk::IAttributionSdk& sdk, const SdkKeys& keys, AdService& adService, Sdk::IAdSdk& adSdk,
                  ConsentService& consent, UserService& user, AnalyticsService& analytics, AdRevenueJournal& journal)
        : _sdk(sdk), _keys(keys), _adService(adService), _adSdk(adSdk), _consent(consent), _user(user),
          _analytics(analytics), _journal(journal) {}

    Task<> Initialize(CancellationToken ct) override;

    void Dispose() override;

    bool IsSDKInitialized() const { return _isSdkInitialized; }
    bool IsReadyToSend() const { return _isSdkInitialized; }
    /// A few are held until the SDK has started.
    void ReportTransaction(const Sdk::StoreTransaction& transaction);
    /// False, sending nothing, until the SDK has started.
    bool UpdatePostbackConversionValue(int conversionValue, const std::string& coarseValue, bool lockWindow);

    Event<> OnSdkInitialized;
    /// Every answer of the SDK, null or an object of texts.
    Event<const Json&> OnAttributionInfoReceived;

private:
    Task<> StartAsync(CancellationToken ct);
    Task<> StartSdkAsync();
    /// Gives the name of the way in which it was settled.
    std::string ApplyConsentState(bool gdprConsentGranted);
    void FlushQueues();
    void AbandonQueues(const std::string& reason);
    void OnAppPause(bool paused);

    void OnAdRevenuePaid(const AdRevenueJournal::Entry& entry);
    void ForwardImpression(const Sdk::AdInfo& ad);
    void SendImpression(const Json& impression);
    void OnAttributionInfo(const Json& info);
    void TakeAttributionInfo(const Json& info);
    Task<> ReportMediaSourceAsync();

    Sdk::IAttributionSdk& _sdk;
    const SdkKeys& _keys;
    AdService& _adService;
    Sdk::IAdSdk& _adSdk;
    ConsentService& _consent;
    UserService& _user;
    AnalyticsService& _analytics;
    AdRevenueJournal& _journal;
    bool _isSdkInitialized = false;
    std::vector<Sdk::StoreTransaction> _deferredTransactions;
    /// The payloads as they were written when the impressions came.
    std::vector<Json> _pendingImpressions;
    int _impressionSkipBreadcrumbsLeft = 5;
    int _impressionBreadcrumbsLeft = 10;
    /// The most telling one so far; empty until the first answer.
    std::string _pendingMediaSource;
    bool _mediaSourceSendScheduled = false;
    bool _mediaSourceReported = false;
    CancellationSource _lifetime;
};

} // namespace Vostrelin
