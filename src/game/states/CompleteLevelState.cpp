/*
 * Plays the end of a completed flight as one sequence inside the entry: celebration, leaderboard,
 * swag box, chapter map, then the level's reset and the request for the lobby. Steps run one after
 * another, and most are wrapped so that a failure in one does not stop the next. The complete
 * screen found during the celebration decides whether the steps between it and the reset run at
 * all. The map and the loading clouds are handed over so that the clouds are up when the lobby is
 * asked for.
 */
#include "game/states/CompleteLevelState.h"

#include "game/cameras/CameraController.h"
#include "game/cameras/points/PlayCameraPoint.h"
#include "game/common/GameEvents.h"
#include "game/economy/CurrencySource.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/screens/results/CompleteScreen.h"
#include "game/states/FinishFlowRules.h"
#include "game/swag/SwagBoxPopupController.h"
#include "game/swag/SwagBoxService.h"
#include "game/ui/popups/PopupRegistry.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {
namespace {

constexpr float BehindCloudsSeconds = 0.5f;

} // namespace

CompleteLevelState::CompleteLevelState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents,
                                       FlightEndServices& services, SwagBoxService& swagBoxes, LevelsDatabase& database)
    : FlightEndState("CompleteLevelState", screens, camera, gameEvents, services), _swagBoxes(swagBoxes),
      _database(database) {}

Task<> CompleteLevelState::OnEnterAsync(CancellationToken ct) {
    // Cleared so that a celebration that fails before its screen is up does not leave the last
    // visit's screen to be taken for this one's.
    _completeScreen = nullptr;
    co_await Tolerate(CelebrateAsync(ct));
    if (_completeScreen) {
        const LevelFinishResult finish = _levels.LastFinish();
        if (FinishFlowRules::CompleteShowsLeaderboard(LeaderboardEnabled(), finish))
            co_await ShowFinishLeaderboardAsync(finish, ct);
        co_await Tolerate(TryGiveSwagBoxAsync(ct));
        bool mapShown = false;
        // Tolerate cannot hand back a result, so the failure is caught here. It leaves `mapShown`
        // false, and the clouds are then raised below.
        try {
            mapShown = co_await TryShowChapterMapAsync(ct);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
        if (!mapShown) co_await Tolerate(ShowCloudsAsync(ct)); // The lobby parts them.
    }

    co_await Tolerate(ResetLevelAsync());
    co_await Delay(BehindCloudsSeconds, ct);
    _gameEvents.RaiseReturnToMainFromFlight();
    // Set before the request, so that it already holds when the lobby is entered.
    _gameEvents.HoldLobbyCloudsUntilCameraStill = true;
    _gameEvents.RequestReturnToLobby();
}

Task<> CompleteLevelState::CelebrateAsync(CancellationToken ct) {
    FadeMusicOut();
    _gameEvents.RaiseLevelCompleted(_levels.CurrentLevelIndex());
    // Without a live flight camera the push is skipped and the celebration goes on.
    if (PlayCameraPoint* point = FlightCamera()) {
        point->StopMove();
        co_await PushFlightCameraAsync(*point, ct);
    }
    // The pig has flown on past the finish: the celebration's own camera catches up with it, and keeps it in sight
    // under the trophy.
    if (const auto pig = _levels.CurrentPig()) {
        _camera.SwitchToState<CompleteLevelState>();
        _camera.SetLookAtTarget(pig->HeadTransform());
        _camera.SetFollowTarget(pig->HeadTransform());
    }
    // The member is set before the wait for the button, so a failure after this point still lets
    // the later steps run.
    _completeScreen = co_await _screens.ShowAndGetAsync<CompleteScreen>(ct);
    if (!_completeScreen) co_return;
    co_await _completeScreen->WaitForContinueAsync().WithCancellation(ct);
    _completeScreen->DoFadeOut();
}

Task<> CompleteLevelState::TryGiveSwagBoxAsync(CancellationToken ct) {
    // Opened before it shows, so that the city's move and its box are both on disk: a kill now loses neither.
    const SwagBoxRollResult rolled = _swagBoxes.OpenCityBox();
    // The box has been opened by now, so a missing popup skips only the showing, not the roll.
    if (!rolled.Success() || !_popupRegistry.Has<SwagBoxPopupController>()) co_return;
    const auto [handle, box] = _popups.PrepareModal<SwagBoxPopupController>();
    box->Setup(rolled, {CurrencySource::LevelReward});
    co_await _popups.OpenPreparedModal(box, ct);
    co_await handle.Closed().WithCancellation(ct);
}

Task<bool> CompleteLevelState::TryShowChapterMapAsync(CancellationToken ct) {
    if (_database.ChapterCount() == 0 || !_popupRegistry.Has<ChapterMapPopupController>()) co_return false;
    const auto [handle, map] = co_await OpenMapAsync([](auto& map) { map.Setup(true); }, ct);
    // However the sequence ends, the map must not stay over the lobby.
    co_await Tolerate(map->PlaySequenceAsync(ct));
    // The clouds go up before the map closes, so that the level behind it is not seen. True then
    // tells the caller not to raise them again.
    co_await Tolerate(ShowCloudsAsync(ct));
    map->CloseSelf();
    co_await handle.Closed().WithCancellation(ct);
    co_return true;
}

} // namespace Vostrelin
