#pragma once

#include "game/ads/revenue/AdRevenueJournal.h"
#include "game/common/IService.h"

namespace Sdk {
class IShortVideoSdk;
}

namespace Vostrelin {

class AdService;
class AnalyticsService;
class ConsentService;
class GameEvents;
class IRemoteConfigProvider;
class PurchaseService;
class UserService;
struct SdkKeys;
struct StorePurchase;

/// The record of "tiktok_sdk".
struct TikTokSdkRemoteConfig {
    bool Enabled = true;
    bool SendAdRevenue = true;
    bool SendPurchases = false;
    bool SendLevels = true;

    void Describe(Fields& f);
};

/// What identifies the game to the short-video platform, as "config/sdk_keys" gives it.
struct TikTokCredentials {
    std::string AppId;
    std::string TikTokAppId;
    std::string AppSecret;

    static TikTokCredentials Of(const SdkKeys& keys);
    bool IsConfigured() const { return !AppId.empty() && !TikTokAppId.empty() && !AppSecret.empty(); }
};

/// Tells the short-video platform of revenue and completed cities. Its SDK starts only with consent; until that is
/// settled, a few events are held.
class TikTokService final : public IService, public IDisposable {
public:
    /// The SDK is never started in its debug mode.
    static constexpr bool IsDebugMode = false;
    static constexpr char PurchaseContentType[] = "product";

    TikTokService(Sdk::IShortVideoSdk& sdk, const SdkKeys& keys, IRemoteConfigProvider& remoteConfig,
                  AdService& adService, Sdk::IAdSdk& adSdk, ConsentService& consent, UserService& user,
                  AnalyticsService& analytics, AdRevenueJournal& journal, PurchaseService& purchases,
                  GameEvents& gameEvents)
        : _sdk(sdk), _keys(keys), _remoteConfig(remoteConfig), _adService(adService), _adSdk(adSdk), _consent(consent),
          _user(user), _analytics(analytics), _journal(journal), _purchases(purchases), _gameEvents(gameEvents) {}

    Task<> Initialize(CancellationToken ct) override;
    void Dispose() override;

    // For developers
    std::string DevDescribe() const;
    void DevSendTestEvent();

private:
    Task<> StartAsync(CancellationToken ct);
    /// Why the SDK must not start; empty when it may.
    Task<std::string> WaitForGateAsync(CancellationToken ct);
    Task<> StartSdkAsync();
    Task<> ReportInitResultAsync(Task<> initialization);
    void Abandon(const std::string& reason);

    void Send(std::function<void()> action);
    void OnAdRevenuePaid(const AdRevenueJournal::Entry& entry);
    void OnPurchase(const StorePurchase& purchase);
    void OnLevelCompleted(int levelIndex);

    Sdk::IShortVideoSdk& _sdk;
    const SdkKeys& _keys;
    IRemoteConfigProvider& _remoteConfig;
    AdService& _adService;
    Sdk::IAdSdk& _adSdk;
    ConsentService& _consent;
    UserService& _user;
    AnalyticsService& _analytics;
    AdRevenueJournal& _journal;
    PurchaseService& _purchases;
    GameEvents& _gameEvents;
    TikTokSdkRemoteConfig _config;
    /// Where the start-up stands, as developers read it.
    std::string _state = "not started";
    /// The SDK's, once it has started; empty while it has none.
    std::string _testEventCode;
    /// The start call has been made: events go straight to the SDK.
    bool _started = false;
    /// The SDK will not start this run: events are dropped.
    bool _abandoned = false;
    std::vector<std::function<void()>> _pendingEvents;
    /// The ad SDK's, read once as the SDK starts; empty when it gave none.
    std::string _countryCode;
    int _sentAdRevenue = 0;
    int _sentPurchases = 0;
    int _sentLevels = 0;
};

} // namespace Vostrelin
