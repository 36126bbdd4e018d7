/*
 * Registers what the player sees and hears, from cameras, screens and popups to sound, light and
 * tutorials, along with analytics, crash reports and the watch on connectivity. Most types are
 * made by the scope, while the loading canvas and the tutorial setup are taken from the scene. The
 * analytics and crash back ends sit behind interfaces, so their users need not know which one is
 * in place.
 */
#include "game/analytics/AnalyticsService.h"
#include "game/analytics/LoadingTimeTracker.h"
#include "game/analytics/SdkKeys.h"
#include "game/analytics/observers/DefaultAnalyticsDataGatherer.h"
#include "game/backend/content/ContentDeliveryAnalytics.h"
#include "game/backend/content/ContentHostProbe.h"
#include "game/boot/preloader/PreloaderService.h"
#include "game/boot/scope/GameLifetimeScope.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/intro/LevelIntroPlayer.h"
#include "game/device/audio/AudioService.h"
#include "game/device/connectivity/OfflineBlocker.h"
#include "game/device/connectivity/OfflinePlay.h"
#include "game/device/fog/FogService.h"
#include "game/device/light/LightService.h"
#include "game/tutorial/TutorialService.h"
#include "game/tutorial/TutorialSetup.h"
#include "game/tutorial/lessons/FirstFlightConfig.h"
#include "game/tutorial/lessons/FirstMapOnboardingController.h"
#include "game/ui/UiInteractionLock.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/popups/TutorialGate.h"
#include "game/ui/screens/ScreenInputLockerService.h"
#include "game/ui/screens/ScreenService.h"
#include "sdk/analytics/LocalAnalyticsSdk.h"
#include "sdk/analytics/LocalCrashReporter.h"

namespace Vostrelin {

/// Cameras, screens, popups, sound, light, tutorials and analytics.
void GameLifetimeScope::InstallPresentation() {
    // Cameras, screens and popups
    Singleton<CameraController>();
    // The intro player also counts as an IPopupBlocker, so a change to that interface reaches the
    // cameras as well as the toasts.
    Singleton<LevelIntroPlayer>().As<IPopupBlocker>();
    Service<ScreenService>();
    Service<ScreenInputLockerService>();
    Service<PopupService>();
    Singleton<UiInteractionLock>();

    // The loading screen
    Config<PreloaderConfig>("config/preloader");
    // Taken from the scene, not created, so the main scene has to contain a PreloaderCanvas.
    FromScene<PreloaderCanvas>();
    Service<PreloaderService>().As<LoadingSequence>();

    // Sound and light
    Service<AudioService>();
    Service<LightService>();
    Service<FogService>();

    // Tutorials
    Singleton<TutorialGate>();
    FromScene<TutorialSetup>();
    Service<TutorialService>().As<TutorialProgress>();
    Config<FirstFlightConfig>("config/first_flight");
    Singleton<FirstMapOnboardingController>();

    // Analytics and connectivity: the content host's probe starts before the offline watch
    Config<SdkKeys>("config/sdk_keys");
    // This binding and the crash reporter's choose the local implementations; another SDK would be
    // swapped in here, behind the same interfaces.
    Singleton<Sdk::LocalAnalyticsSdk>().As<Sdk::IAnalyticsSdk>();
    Singleton<Sdk::LocalCrashReporter>().As<Sdk::ICrashReporter>();
    Singleton<DefaultAnalyticsDataGatherer>().As<AnalyticsDataGatherer>();
    Singleton<LoadingTimeTracker>();
    Service<AnalyticsService>();
    Singleton<ContentDeliveryAnalytics>();
    // Keep this line above OfflineBlocker and OfflinePlay, since the probe has to start ahead of
    // them.
    Singleton<ContentHostProbe>();
    Singleton<OfflineBlocker>();
    Singleton<OfflinePlay>();
}

} // namespace Vostrelin
