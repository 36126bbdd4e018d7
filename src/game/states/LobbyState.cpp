/*
 * Settles what earlier runs still owe, loads the current level behind the clouds and opens the
 * lobby. EnterAsync lets the camera move while OnEnterAsync pays, shows the screen, loads the
 * level and plays an intro; it waits for both before it closes the clouds. The screen's show task,
 * _lobbyIntro, is started in OnEnterAsync but awaited near the end of EnterAsync. Popups, the
 * showcase and the leaderboard flush may have to wait, so they run as forgotten tasks that do not
 * hold up the entry. The two GoTo handlers lead out again.
 */
#include "game/states/LobbyState.h"

#include "engine/render/Rendering.h"
#include "game/arena/LevelLeaderboardService.h"
#include "game/boot/preloader/PreloaderService.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/intro/LevelIntroPlayer.h"
#include "game/common/Collections.h"
#include "game/common/GameEvents.h"
#include "game/device/connectivity/OfflinePlay.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/RewardGrant.h"
#include "game/economy/rewards/Rewards.h"
#include "game/levels/LevelController.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/map/ChaptersRemoteConfig.h"
#include "game/levels/ui/WelcomeNewCityPopupController.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/screens/lobby/LobbyScreen.h"
#include "game/shop/BundleService.h"
#include "game/swag/SwagBoxPopupController.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupRegistry.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {
namespace {

constexpr float CameraDelaySeconds = 0.75f;
constexpr float LongestCloudHoldSeconds = 3;

} // namespace

LobbyState::LobbyState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents,
                       LevelController& levels, PopupService& popups, UiInteractionLock& uiLock,
                       PreloaderService& preloader, LevelIntroPlayer& intro, BundleService& bundles,
                       TutorialService& tutorial, SkinsService& skins, LevelLeaderboardService& leaderboards,
                       OfflinePlay& offlinePlay, SwagBoxService& swagBoxes, PopupRegistry& popupRegistry,
                       RewardGrant& grant, SaveController& save, ChaptersRemoteConfigHolder& chapters,
                       LevelsDatabase& database)
    : GameStateBase(screens, camera, gameEvents), _levels(levels), _popups(popups), _uiLock(uiLock),
      _preloader(preloader), _intro(intro), _bundles(bundles), _tutorial(tutorial), _skins(skins),
      _leaderboards(leaderboards), _offlinePlay(offlinePlay), _swagBoxes(swagBoxes), _popupRegistry(popupRegistry),
      _grant(grant), _save(save), _chapters(chapters), _database(database) {}

Task<> LobbyState::EnterAsync(CancellationToken ct) {
    // Read and cleared in one step, so that the hold applies to this entry alone.
    const bool holdClouds = std::exchange(_gameEvents.HoldLobbyCloudsUntilCameraStill, false);
    // Kept as a task and awaited after OnEnterAsync, so the delay and the blend overlap with the
    // loading instead of adding to it.
    const Task<> camera = SwitchCameraAsync(ct);
    co_await OnEnterAsync(ct);
    co_await camera;
    if (_gameEvents.PendingTamagochiHandoff) co_return co_await _lobbyIntro; // The clouds stay, for the pet room.

    if (holdClouds) co_await _camera.WaitUntilStillAsync(LongestCloudHoldSeconds, ct);
    co_await _popups.TryCloseModal<LoadingPopupController>(ct);
    co_await _lobbyIntro;
    _screens.PrewarmAsync<LaunchState>().Forget();

    // Waits until the clouds are gone, and clears the request so that the next entry does not
    // celebrate again.
    if (std::exchange(_gameEvents.PendingPurchaseCelebration, false)) PlayPurchaseConfetti();
    // A scheduled welcome goes first; the showcase then holds back until the popups are idle.
    if (_popups.IsScheduled<WelcomeNewCityPopupController>())
        ForceShowcaseWhenPopupsIdleAsync(ct).Forget();
    else
        TryForceShowcase();
}

Task<> LobbyState::SwitchCameraAsync(CancellationToken ct) {
    // LaunchState sets this flag on entry, so a return from there moves the camera at once. It is
    // tested twice, before and after the switch, and may therefore be cleared only at the end.
    if (!_gameEvents.SkipLobbyDelay) co_await Delay(CameraDelaySeconds, ct);
    SwitchCamera();
    if (!_gameEvents.SkipLobbyDelay) co_await _camera.WaitForBlendAsync(ct);
    _gameEvents.SkipLobbyDelay = false;
}

void LobbyState::SwitchCamera() {
    _camera.SwitchToState<LobbyState>();
}

Task<> LobbyState::OnEnterAsync(CancellationToken ct) {
    // A flight's pay, a city's box and the rest of a chapter's reward that a kill left owed are the player's before
    // the lobby does anything else.
    _levels.PayOwedFlight();
    // Only the result is kept at this point; its popup is started at the end of this method, after
    // the level has loaded.
    SwagBoxRollResult owedBox = _swagBoxes.OpenCityBox();
    PayChapterRewardLeftInGrant();
    _skins.OnSkinChanged.Subscribe(this, &LobbyState::OnSelectedSkinChanged);
    _gameEvents.OnPurchaseCelebrationRequested.Subscribe(this, &LobbyState::PlayPurchaseConfetti);

    // Must not be awaited here: the show ends only after the city has loaded, and the loading
    // comes further down.
    _lobbyIntro = _screens.ShowForStateAsync<LobbyState>(ct);
    _lobbyScreen = co_await _screens.WaitForScreenAsync<LobbyScreen>(ct);
    // Without a screen the lobby still loads its level, but has no buttons to listen to.
    if (_lobbyScreen) {
        _lobbyScreen->GoToLaunch.Subscribe(this, &LobbyState::GoToLaunch);
        _lobbyScreen->GoToTamagochi.Subscribe(this, &LobbyState::GoToTamagochi);
    }

    co_await _levels.LoadLevel();
    // So that the flight draws nothing for the first time.
    Rendering::Foresee(true);
    co_await TryPlayLevelIntroAsync(ct);
    if (_lobbyScreen) _lobbyScreen->NotifyLevelLoaded();
    ScheduleLeaderboardFlush();
    TryShowWelcomeNewCityPopup();
    // Moved into the coroutine's own parameter, since owedBox ends with this method while the
    // popup may still be waiting.
    if (owedBox.Success() && _popupRegistry.Has<SwagBoxPopupController>())
        ShowCityBoxWhenPopupsIdleAsync(std::move(owedBox), ct).Forget();
}

Task<> LobbyState::OnExitAsync(CancellationToken) {
    Rendering::Foresee(false);
    _skins.OnSkinChanged.Unsubscribe(this);
    _gameEvents.OnPurchaseCelebrationRequested.Unsubscribe(this);
    // The button that led out has already dropped its subscription; this covers the other one and
    // exits by another route.
    if (_lobbyScreen) {
        _lobbyScreen->GoToLaunch.Unsubscribe(this);
        _lobbyScreen->GoToTamagochi.Unsubscribe(this);
    }
    return {};
}

Task<> LobbyState::TryPlayLevelIntroAsync(CancellationToken ct) {
    // Leaves before the UI is hidden when there is no intro to play. The clouds then stay until
    // EnterAsync closes them.
    if (_preloader.IsSequenceActive() || !_intro.WillPlay()) co_return;
    _screens.SetUIVisible(false);
    // The guard brings the UI back on each way out of this coroutine, an exception from the intro
    // included.
    const ScopeExit showUi([this] { _screens.SetUIVisible(true); });
    co_await _intro.TryPlayAsync(CloseLoadingCloudsAsync(ct), ct);
}

/// Succeeds however the clouds go, so that the intro is never left waiting for them.
Task<> LobbyState::CloseLoadingCloudsAsync(CancellationToken ct) {
    // Settled turns a failure into a value, which is logged here instead of being thrown into the
    // intro.
    const Outcome<bool> closed = co_await _popups.TryCloseModal<LoadingPopupController>(ct).Settled();
    if (closed.Failed()) Log::Exception(closed.Error());
}

void LobbyState::ScheduleLeaderboardFlush() {
    // Sets the flag and tests its old value in one step: the first call finds false and starts the
    // flush, later ones find true.
    if (!std::exchange(_leaderboardFlushScheduled, true)) FlushLeaderboardAsync().Forget();
}

Task<> LobbyState::FlushLeaderboardAsync() {
    // Takes no token, so the flush goes on if the player leaves the lobby during the delay.
    co_await DelayRealtime(LevelLeaderboardService::LobbyFlushDelaySeconds);
    try {
        co_await _leaderboards.FlushPendingAsync({});
    } catch (const std::exception& error) {
        Log::Warning("[LevelLeaderboard] Lobby flush failed: {}", error.what());
    }
}

void LobbyState::TryShowWelcomeNewCityPopup() {
    if (_levels.PendingCityStartGrant() <= 0) return;
    const PopupHandle welcome =
        _popups.ShowScheduled<WelcomeNewCityPopupController>(PopupShowData().AddAllowedState<LobbyState>());
    GuaranteeCityStartGrantAsync(welcome).Forget();
}

Task<> LobbyState::GuaranteeCityStartGrantAsync(PopupHandle welcome) {
    // However the popup is closed, the claim follows, so the grant does not hang on a button
    // inside it.
    co_await welcome.Closed();
    _levels.ClaimCityStartGrantDirect();
}

Task<> LobbyState::ShowCityBoxWhenPopupsIdleAsync(SwagBoxRollResult rolled, CancellationToken ct) {
    // The box is prepared only after the wait, so it does not take its place among popups that are
    // still open.
    co_await WaitWhile([this] { return _popups.IsBusy(); }, ct);
    const auto [handle, box] = _popups.PrepareModal<SwagBoxPopupController>();
    box->Setup(rolled, {CurrencySource::LevelReward});
    co_await _popups.OpenPreparedModal(box, ct);
}

void LobbyState::PayChapterRewardLeftInGrant() {
    const RazUvorOziz& data = _save.GameData();
    const int key = data.chapterRewardInGrant;
    // A negative key means that no chapter reward was left half paid. The chapter count is checked
    // because it is the divisor below: with 5 chapters, key 7 gives chapter 2.
    if (key < 0 || _database.ChapterCount() == 0) return;
    // Stays empty when the reward is already marked as granted; the grant below still runs, with
    // the same callback.
    RewardList owed;
    if (!data.IsChapterRewardGranted(key)) {
        // As the map's popup grants them: each in its place, and no tickets.
        const RewardList all =
            _chapters.GetRemoteConfig().GetGrantedRewards(key % _database.ChapterCount(), data.chapterRewardSeed);
        // Paid items are noted by their position in the list, so two equal rewards are told apart.
        // With three items, position 0 already granted and tickets in the last, only the middle
        // one is owed.
        for (size_t i = 0; i < all.size(); ++i)
            if (!Contains(data.chapterRewardItemsGranted, static_cast<int>(i)) &&
                !CurrencyReward::AnyGrantsTickets({all[i]}))
                owed.push_back(all[i]);
        Log::Info("[ChapterReward] {} of the reward of chapter key {} paid after a restart.", owed.size(), key);
    }
    // The mark and the save sit in the grant's callback rather than after the call, because the
    // call is not awaited. The key is captured by value, as this method may have returned by then.
    _grant
        .GrantAsync(owed, {.currencySource = CurrencySource::ChapterReward},
                    [this, key] {
                        _save.GameData().MarkChapterRewardGranted(key);
                        _save.SaveGame();
                    })
        .Forget();
}

Task<> LobbyState::ForceShowcaseWhenPopupsIdleAsync(CancellationToken ct) {
    co_await WaitWhile([this] { return _popups.IsBusy(); }, ct);
    TryForceShowcase();
}

void LobbyState::TryForceShowcase() {
    if (_offlinePlay.IsActive()) return;
    // The condition asks whether there is an answer at all; the answer itself is passed on to
    // RequestBuy.
    if (const auto withDiscount = _bundles.TryForceShowcaseOnLobbyLoad(_levels.TotalFlights(), _tutorial.IsBusy()))
        _gameEvents.RequestBuy(false, *withDiscount, true);
}

void LobbyState::GoToLaunch() {
    // A press while the UI is locked is refused, and the start button is made pressable again so
    // that the player can retry.
    if (_uiLock.IsLocked()) return _lobbyScreen->SetStartButtonInteractable();
    // Dropped before the request, so a second press cannot ask for the launch twice.
    _lobbyScreen->GoToLaunch.Unsubscribe(this);
    _gameEvents.RequestLaunchState();
}

void LobbyState::GoToTamagochi() {
    if (_uiLock.IsLocked()) return;
    _lobbyScreen->GoToTamagochi.Unsubscribe(this);
    GoToTamagochiAsync().Forget();
}

Task<> LobbyState::GoToTamagochiAsync() {
    // Held by the coroutine until it ends, so the UI stays locked while the clouds come up and the
    // pet room is requested.
    const auto lease = _uiLock.Acquire();
    co_await _popups.ShowModalAsync<LoadingPopupController>();
    _gameEvents.RequestTamagochi();
}

void LobbyState::OnSelectedSkinChanged(const SkinConfig&) {
    _levels.ApplySelectedSkin();
}

void LobbyState::PlayPurchaseConfetti() {
    // Reached from the event as well as from EnterAsync, and the screen may be absent in either
    // case.
    if (!_lobbyScreen) return;
    const auto* skin = _skins.GetSelectedSkin().skinPrefab.Prototype().Get<SkinReferences>();
    _lobbyScreen->PlayPurchaseConfetti(skin ? skin->BurpSound() : "");
}

} // namespace Vostrelin
