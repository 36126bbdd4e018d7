/*
 * Registers the classes for advertising, consent, attribution, the review prompt and time. Lines
 * that use Service also expose the class as IService, which puts it in the boot registry's list in
 * the order written here; plain Singleton and Config lines do not, so the registry does not
 * initialise those classes. Moving a Service line therefore changes when it is initialised among
 * the services of its stage.
 */
#include "game/ads/AdRemoteConfigHolder.h"
#include "game/ads/AdService.h"
#include "game/ads/AdServiceSettings.h"
#include "game/ads/FsAttemptGate.h"
#include "game/ads/NoAdsOffer.h"
#include "game/ads/RvCardsRewardCalculator.h"
#include "game/ads/RvRewardRestoreService.h"
#include "game/ads/banner/BannerAd.h"
#include "game/ads/banner/BannerSafeAreaController.h"
#include "game/ads/interstitials/InterstitialAds.h"
#include "game/ads/interstitials/TamagochiExitInterstitial.h"
#include "game/ads/pressure/AdPersonalizationService.h"
#include "game/ads/rv/MaxDirectAdProvider.h"
#include "game/analytics/AppExitReasonReporter.h"
#include "game/analytics/attribution/FacebookAdRevenueTracker.h"
#include "game/analytics/attribution/FacebookEventsService.h"
#include "game/analytics/attribution/SkanConversionService.h"
#include "game/analytics/attribution/TenjinService.h"
#include "game/analytics/attribution/TikTokService.h"
#include "game/boot/scope/GameLifetimeScope.h"
#include "game/device/consent/AttAgent.h"
#include "game/device/consent/ConsentService.h"
#include "game/device/consent/GDPRAgent.h"
#include "game/device/consent/terms/AcceptTermsConsentAgent.h"
#include "game/device/review/NativeStoreReview.h"
#include "game/device/review/RateUsService.h"
#include "game/device/time/GoogleTimeProvider.h"
#include "game/device/time/NtpTimeProvider.h"
#include "game/device/time/TimeService.h"
#include "game/economy/rewards/rv/RvConfigHolder.h"
#include "sdk/ads/LocalAdSdk.h"
#include "sdk/attribution/LocalAttributionSdk.h"
#include "sdk/attribution/LocalShortVideoSdk.h"
#include "sdk/attribution/LocalSocialEventsSdk.h"
#include "sdk/device/LocalStoreReview.h"
#include "sdk/device/ProcessExitHistory.h"

namespace Vostrelin {

/// Advertising, consent, attribution, the review prompt and trusted time.
void GameLifetimeScope::InstallAds() {
    // Advertising
    Singleton<RvCardsRewardCalculator>();
    Singleton<AdRemoteConfigHolder>();
    Singleton<RvConfigHolder>();
    // Nothing is read at this point, so a wrong path shows up only when the settings are first
    // needed.
    Config<AdServiceSettings>("config/ads");
    Config<Sdk::LocalAdSdkSettings>("config/ad_sdk");
    // Whoever asks for IAdSdk receives this class, so another implementation would be bound here.
    Singleton<Sdk::LocalAdSdk>().As<Sdk::IAdSdk>();
    Singleton<MaxDirectAdProvider>();
    Singleton<InterstitialAds>();
    Singleton<BannerAd>();
    Singleton<NoAdsOffer>();
    Singleton<AdRevenueJournal>();
    Singleton<AdInProgressMarker>();
    Singleton<Sdk::ProcessExitHistory>();
    // Stands ahead of AdService, so if both fall in one stage, each pass reaches this one first.
    Service<AppExitReasonReporter>();
    Singleton<RvRewardRestoreService>();
    // Carries two interfaces: IService for the boot registry, and IAdService for the code that
    // asks for advertising.
    Service<AdService>().As<IAdService>();
    Service<AdPersonalizationService>();
    Service<BannerSafeAreaController>();
    Singleton<TamagochiExitInterstitial>();
    Singleton<FsAttemptGate>();

    // Consent and attribution
    Singleton<AcceptTermsConsentAgent>();
    // Two classes share IConsentAgent, and a list of agents follows the order of registration:
    // this one, then GDPRAgent. AcceptTermsConsentAgent is not bound to the interface here, so it
    // must be asked for by its own class.
    Singleton<AttAgent>().As<IConsentAgent>();
    Singleton<GDPRAgent>().As<IConsentAgent>();
    // Listed after AdService, which decides the order only within one stage. To run in an earlier
    // stage, a service needs that stage's marker interface, not an earlier line.
    Service<ConsentService>();
    Singleton<Sdk::LocalSocialEventsSdk>().As<Sdk::ISocialEventsSdk>();
    Singleton<FacebookAdRevenueTracker>();
    Service<FacebookEventsService>();
    Singleton<Sdk::LocalAttributionSdk>().As<Sdk::IAttributionSdk>();
    Service<TenjinService>();
    Service<SkanConversionService>();
    Singleton<Sdk::LocalShortVideoSdk>().As<Sdk::IShortVideoSdk>();
    Service<TikTokService>();

    // Review prompt and time
    Singleton<Sdk::LocalStoreReview>().As<Sdk::IStoreReview>();
    Singleton<NativeStoreReview>();
    Service<RateUsService>();
    Config<TimeSourcesConfig>("config/time_sources");
    // Both providers are registered under their own classes alone, so a further one would not join
    // a list by itself: its user has to name it.
    Singleton<NtpTimeProvider>();
    Singleton<GoogleTimeProvider>();
    Service<TimeService>();
}

} // namespace Vostrelin
