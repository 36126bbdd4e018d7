#pragma once

#include "game/ads/revenue/AdRevenueJournal.h"
#include "game/common/IService.h"
#include "game/common/ads/IAdService.h"
#include "game/common/ads/RvRestoreInfo.h"
#include "game/ui/popups/PopupHandle.h"
#include "sdk/ads/IAdSdk.h"

namespace Vostrelin {

class AcceptTermsConsentAgent;
class AdInProgressMarker;
class AdPersonalizationService;
class AdRemoteConfigHolder;
class AnalyticsService;
class BannerAd;
class CurrencyService;
class InterstitialAds;
class MaxDirectAdProvider;
class NoAdsOffer;
class LoadingSequence;
class QualityTunerService;
struct AdServiceSettings;
struct SdkKeys;

/// The game's one door to advertising. It starts the SDK and runs rewarded videos; interstitials, the banner and
/// the no-ads offer each have a class of their own behind it.
class AdService final : public IAdService, public IService {
public:
    AdService(Sdk::IAdSdk& sdk, AdServiceSettings& settings, AdRemoteConfigHolder& config,
              MaxDirectAdProvider& provider, InterstitialAds& interstitials, BannerAd& banner, NoAdsOffer& noAdsOffer,
              AdRevenueJournal& journal, AdInProgressMarker& marker, AnalyticsService& analytics,
              CurrencyService& currency, LoadingSequence& preloader, const SdkKeys& keys, Container& services);

    /// Waits for the terms to be accepted before it starts the SDK.
    Task<> Initialize(CancellationToken ct) override;
    Task<> PostInitialize(CancellationToken ct) override;

    bool IsFullyInitialized() const { return _fullyInitialized; }
    Sdk::ConsentGeography ConsentGeography() const { return _geography; }
    bool IsGdprUser() const { return _geography == Sdk::ConsentGeography::Gdpr; }

    bool IsRVAvailable() const override;
    Task<bool> ShowRvAsync(RVPlacement placement, std::optional<RvRestoreInfo> restore = std::nullopt,
                           std::function<void()> earn = {}) override;
    uint64_t SkipitBalance() const override;

    bool IsInterstitialEnabled() const override;
    bool HasEverShownInterstitial() const override;
    bool IsInterstitialAvailable() const override;
    bool IsInterstitialOffCooldown() const;
    Task<bool> ShowInterstitialAsync(std::string placement) override;
    /// For developers: an interstitial now, whatever the pacing says.
    void ShowInterstitial();
    void ReportInterstitialNotReady(const std::string& placement) override;

    std::optional<PopupHandle> TryShowPendingNoAdsPopup();
    void MarkNoAdsPopupShown();

    /// Whether the reward was earned, and where.
    Event<bool, RVPlacement> RVShown;
    bool IsBannerEnabled() const;
    std::string BannerGateStatus() const;

    /// For developers.
    bool ForceRvUnavailable = false;
    bool ForceInterstitialUnavailable() const;
    void SetForceInterstitialUnavailable(bool on);
    /// Interstitials count as enabled and off cooldown.
    bool ForceInterstitialAlways() const;
    void SetForceInterstitialAlways(bool on);
    /// Opens the banner's gate and shows it as soon as it has loaded.
    void ShowBanner();
    void HideBanner();
    /// One shot: the next interstitial or rewarded video asked to show ends the app 5 s later, unsaved, as a crash
    /// would, also when its display then fails.
    bool KillAppDuringNextAd = false;
    /// One shot: the app ends, unsaved, as soon as the next rewarded video's reward is recorded for the next launch.
    bool KillAppOnNextReward() const;
    void SetKillAppOnNextReward(bool on);
    /// What the ad service holds: its state, its networks, the consent and each ad unit.
    std::string MediationReport() const;

private:
    /// The developer switch's kill, this long into the ad.
    static constexpr int KillAppDuringAdDelayMs = 5000;

    /// The developer switch's one shot, as an ad is about to show.
    void TryKillAppDuringAd(const char* what);
    /// Null, with a warning, when the game runs without ad-pressure rules.
    AdPersonalizationService* ResolvePersonalization() const;
    bool SpendSkipit(const std::function<void()>& earn);
    void InitializeMediationSdk();
    std::vector<std::string> CollectAdUnitIds(const std::string& rewarded, const std::string& interstitial) const;
    void OnMediationSdkInitialized(const Sdk::AdSdkConfiguration& configuration);
    void LogMediatedNetworks() const;
    void OnAdRevenuePaid(const AdRevenueJournal::Entry& entry);
    void OnPreloaderSequenceFinished();

    Sdk::IAdSdk& _sdk;
    AdServiceSettings& _settings;
    AdRemoteConfigHolder& _config;
    MaxDirectAdProvider& _provider;
    InterstitialAds& _interstitials;
    BannerAd& _banner;
    NoAdsOffer& _noAdsOffer;
    AdRevenueJournal& _journal;
    AdInProgressMarker& _marker;
    AnalyticsService& _analytics;
    CurrencyService& _currency;
    LoadingSequence& _preloader;
    const SdkKeys& _keys;
    Lazy<AcceptTermsConsentAgent> _terms;
    Lazy<AdPersonalizationService> _personalization;
    Lazy<QualityTunerService> _qualityTuner;
    Sdk::ConsentGeography _geography = Sdk::ConsentGeography::Unknown;
    bool _fullyInitialized = false;
};

} // namespace Vostrelin
