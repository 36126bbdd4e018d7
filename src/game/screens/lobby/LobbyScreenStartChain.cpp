#include "game/analytics/LoadingTimeTracker.h"
#include "game/boot/preloader/PreloaderService.h"
#include "game/screens/lobby/LobbyScreen.h"

namespace Vostrelin {

void LobbyScreen::NotifyLevelLoaded() {
    Log::Info("[LobbyScreen] Level loaded");
    _levelLoaded = true;
    Services()->Resolve<LoadingTimeTracker>().Mark("lobbyLevel");
    if (auto& preloader = Services()->Resolve<PreloaderService>(); preloader.IsSequenceActive())
        preloader.ProceedToStep(AppLaunch::CityLoaded);
    RefreshCityVisitLabels();
    // TODO(liveops): outside tournaments, tutorials wait for the full piggy bank's popup.
    TryFinishPreloader();
}

void LobbyScreen::OnLobbyFullyPrepared() {
    Log::Info("[LobbyScreen] Lobby animation ready");
    _animationReady = true;
    Services()->Resolve<LoadingTimeTracker>().Mark("lobbyAnim");
    _enterTcs.TrySetResult();
    TryFinishPreloader();
}

/// The order decides what the player sees first: popups are only scheduled here, and tutorials wait for them.
void LobbyScreen::TryFinishPreloader() {
    if (!_levelLoaded || !_animationReady) return;
    Container& services = *Services();
    if (auto& preloader = services.Resolve<PreloaderService>(); preloader.IsSequenceActive())
        preloader.FinishPreloadSequence();
}

} // namespace Vostrelin
