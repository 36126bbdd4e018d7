/*
 * Joins the two halves of entering the lobby, the loaded level and the finished animation, which
 * may arrive in either order. Each half sets its flag and calls TryFinishPreloader; the later one
 * gets past the guard and runs the chain of popups, deliveries, tutorials and service
 * notifications. Popups come before tutorials, because the tutorial service has to know what to
 * wait for. An active tournament switches several of the steps off.
 */
#include "engine/animation/Animator.h"
#include "game/ads/AdService.h"
#include "game/ads/RvRewardRestoreService.h"
#include "game/analytics/LoadingTimeTracker.h"
#include "game/arena/leagues/ArenaLeaguesFlowService.h"
#include "game/arena/tournament/TournamentService.h"
#include "game/backend/promo/PromoCodesService.h"
#include "game/boot/preloader/PreloaderService.h"
#include "game/config/DeveloperSwitches.h"
#include "game/device/review/RateUsService.h"
#include "game/leagues/WeeklyLeaguesFlowService.h"
#include "game/levels/LevelController.h"
#include "game/liveops/BonusPromoService.h"
#include "game/liveops/piggy/PiggyBankService.h"
#include "game/race/MultiplayerService.h"
#include "game/race/leaderboard/SeasonRewardFlowService.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/screens/lobby/LobbyScreen.h"
#include "game/screens/lobby/UpgradeCoinsOffer.h"
#include "game/shop/FreeResourcesService.h"
#include "game/shop/PurchaseService.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialService.h"
#include "game/tutorial/lessons/FirstMapOnboardingController.h"
#include "game/ui/fragments/FragmentService.h"

namespace Vostrelin {

void LobbyScreen::NotifyLevelLoaded() {
    Log::Info("[LobbyScreen] Level loaded");
    _levelLoaded = true;
    Services()->Resolve<LoadingTimeTracker>().Mark("lobbyLevel");
    if (auto& preloader = Services()->Resolve<PreloaderService>(); preloader.IsSequenceActive())
        preloader.ProceedToStep(AppLaunch::CityLoaded);
    RefreshCityVisitLabels();
    // This popup is handed to the tutorial service before TryFinishPreloader can reach
    // RequestTutorials, so the lessons requested there already have it to wait for.
    if (!_tournament->IsActive())
        if (const auto popup = Services()->Resolve<PiggyBankService>().OpenPopupIfFull())
            _tutorial->WaitForPopup(*popup);
    TryFinishPreloader();
}

void LobbyScreen::OnLobbyFullyPrepared() {
    Log::Info("[LobbyScreen] Lobby animation ready");
    _animationReady = true;
    Services()->Resolve<LoadingTimeTracker>().Mark("lobbyAnim");
    _enterTcs.TrySetResult();
    TryFinishPreloader();
    // A developer may leave the lobby's animations or its whole interface out, to see what they cost; the lobby is
    // ready all the same.
    constexpr DeveloperSwitches developer;
    // The search takes in inactive children, so the animator of a panel that is opened later is
    // disabled as well.
    if (!developer.IsLobbyUIAnimationActive())
        for (Animator* animator : GetNode().GetAllInChildren<Animator>(Search::IncludeInactive))
            animator->SetEnabled(false);
    if (!developer.IsLobbyUIActive()) GetNode().SetActive(false);
}

/// The order decides what the player sees first: popups are only scheduled here, and tutorials wait for them.
void LobbyScreen::TryFinishPreloader() {
    // If the level loads first, that call sets _levelLoaded and leaves here, and
    // OnLobbyFullyPrepared later runs the whole chain. Neither flag is cleared in this method, so
    // a further call with both set would run it again.
    if (!_levelLoaded || !_animationReady) return;
    Container& services = *Services();
    if (auto& preloader = services.Resolve<PreloaderService>(); preloader.IsSequenceActive())
        preloader.FinishPreloadSequence();
    // The two popups are tried independently: opening the first does not stop the second, and the
    // tutorials wait for both.
    if (const auto popup = services.Resolve<BonusPromoService>().OpenPopupIfNeeded()) _tutorial->WaitForPopup(*popup);
    if (const auto popup = services.Resolve<AdService>().TryShowPendingNoAdsPopup()) _tutorial->WaitForPopup(*popup);
    // These three run as detached tasks and the chain goes on at once, so no step below may count
    // on a delivery having finished.
    services.Resolve<PromoCodesService>().DeliverPendingWhenIdleAsync().Forget();
    services.Resolve<RvRewardRestoreService>().RestoreWhenIdleAsync().Forget();
    services.Resolve<PurchaseService>().DeliverUnfinishedAsync().Forget();
    RequestTutorials();
    services.Resolve<FirstMapOnboardingController>().OnLobbyReady();
    services.Resolve<RateUsService>().OnLobbyReady();
    _upgradeCoins->SetupUpgradeCoinsRv();
    services.Resolve<ArenaLeaguesFlowService>().OnLobbyReady();
    services.Resolve<WeeklyLeaguesFlowService>().OnLobbyReady();
    if (!_tournament->IsActive()) services.Resolve<SeasonRewardFlowService>().OnLobbyReady();
    // Once for each entry: the exit removes it again.
    auto& multiplayer = services.Resolve<MultiplayerService>();
    // Removing the handler first leaves a single subscription even if the chain runs twice before
    // an exit; with two, each change would call the promo twice.
    multiplayer.OnAvailabilityChanged.Unsubscribe(this, &LobbyScreen::TryShowNewModePromo);
    multiplayer.OnAvailabilityChanged.Subscribe(this, &LobbyScreen::TryShowNewModePromo);
    // Covers multiplayer that is available already, for which no change need ever be raised.
    TryShowNewModePromo();
}

void LobbyScreen::TryShowNewModePromo() {
    if (_tournament->IsActive() || !Services()->Resolve<MultiplayerService>().IsAvailable()) return;
    Services()->Resolve<MultiplayerPopups>().ShowNewModePromoWhenIdle();
}

void LobbyScreen::RequestTutorials() {
    const auto& fragments = Services()->Resolve<FragmentService>();
    if (!_tournament->IsActive()) {
        // A lesson is tried only when its fragment is registered, since otherwise the lobby has
        // nothing for it to point at.
        if (fragments.IsFragmentRegistered(FragmentId::Tamagochi)) _tutorial->TryStart(TutorialIds::Tamagochi);
        if (fragments.IsFragmentRegistered(FragmentId::PiggyBank)) _tutorial->TryStart(TutorialIds::PiggyBank);
    }
    // This one ignores the tournament but is held back while the player visits a city already
    // passed.
    if (fragments.IsFragmentRegistered(FragmentId::BuffChest) && !_levels->IsVisitingPassedCity())
        _tutorial->TryStart(TutorialIds::BuffChest);
    // The index must be exactly 1, so neither index 0 nor 2 qualifies. With a threshold of 5
    // flights, the fourth is too early and the fifth is enough.
    if (_levels->ProgressLevelIndex() == 1 && _levels->TotalFlights() >= _tutorial->ShopTutorialStartupFlights()) {
        _tutorial->TryStart(TutorialIds::Shop);
        TryStartShopCoinsTutorial();
    }
}

void LobbyScreen::TryStartShopCoinsTutorial() {
    auto& free = Services()->Resolve<FreeResourcesService>();
    const std::string coins = FreeResourceConfigEntry::ShopCoinsId;
    if (_tutorial->IsCompleted(TutorialIds::ShopCoins)) return;
    // The lesson is closed unseen if its free claim was taken, or if there is no such claim and
    // the coins were purchased before. While a claim is still open, an earlier purchase does not
    // close it.
    if (free.IsTutorialFreeClaimTaken(coins) || (!free.HasTutorialFreeClaim(coins) && free.WasEverPurchased(coins)))
        return _tutorial->MarkCompleted(TutorialIds::ShopCoins);
    // A disabled or locked shop leaves the lesson uncompleted, so a later lobby entry can try
    // again.
    if (free.IsEnabled(FreeResourceType::Shop) && free.IsUnlocked(coins)) _tutorial->TryStart(TutorialIds::ShopCoins);
}

} // namespace Vostrelin
