/*
 * Holds the steps that end-of-flight states put together in their own order: fading the music,
 * pushing the camera, showing the leaderboard or the map, raising the clouds and resetting the
 * level. Tolerate is what lets such a chain go on past a step that throws.
 */
#include "game/states/FlightEndState.h"

#include "engine/audio/Audio.h"
#include "game/arena/LevelLeaderboardPopupController.h"
#include "game/arena/LevelLeaderboardService.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/points/PlayCameraPoint.h"
#include "game/device/connectivity/OfflinePlay.h"
#include "game/flight/SlingshotController.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/markers/FinishLine.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupRegistry.h"

namespace Vostrelin {

FlightEndState::FlightEndState(std::string_view logTag, ScreenService& screens, CameraController& camera,
                               GameEvents& gameEvents, FlightEndServices& services)
    : GameStateBase(screens, camera, gameEvents), _levels(services.levels), _popups(services.popups),
      _popupRegistry(services.popupRegistry), _logTag(logTag), _leaderboards(services.leaderboards),
      _offlinePlay(services.offlinePlay) {}

Task<> FlightEndState::OnExitAsync(CancellationToken) {
    // ResetLevelAsync does this too, but a visit that ends early may not have reached it.
    EnableRope();
    return {};
}

Task<> FlightEndState::Tolerate(Task<> step) {
    try {
        // The step is awaited inside the try because a task's exception comes out at the await,
        // not where the task was made.
        co_await step;
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void FlightEndState::FadeMusicOut() {
    constexpr float FadeSeconds = 1;
    Audio::StopMusic(FadeSeconds);
}

PlayCameraPoint* FlightEndState::FlightCamera() const {
    // The cast gives null when the current point is of another kind, and callers take that as a
    // reason to skip the camera work.
    return dynamic_cast<PlayCameraPoint*>(_camera.CurrentPoint());
}

Task<> FlightEndState::PushFlightCameraAsync(PlayCameraPoint& point, CancellationToken ct) const {
    std::vector<Bounds> decorations;
    // Finish lines without a sign band add nothing, and without a level the list stays empty.
    if (const Ref<LevelHolder> level = _levels.CurrentLevel())
        for (const FinishLine* finish : level->GetNode().GetAllInChildren<FinishLine>())
            if (const std::optional<Bounds> filled = finish->SignBand()) decorations.push_back(*filled);
    return point.MoveForwardAsync(ct, decorations);
}

void FlightEndState::EnableRope() const {
    if (const Ref<SlingshotController> slingshot = _levels.CurrentSlingshot()) slingshot->SetRopeEnabled(true);
}

Task<> FlightEndState::ResetLevelAsync() {
    EnableRope();
    _levels.ResetFail();
    // Makes this a coroutine, so an exception from the reset travels in the task to whoever awaits
    // it.
    co_return;
}

bool FlightEndState::LeaderboardEnabled() const {
    try {
        return _leaderboards.Visible() && !_offlinePlay.IsActive() &&
               _popupRegistry.Has<LevelLeaderboardPopupController>();
    } catch (const std::exception& error) {
        Log::Warning("[{}] Leaderboard switch not read: {}", _logTag, error.what());
        return false;
    }
}

Task<> FlightEndState::ShowFinishLeaderboardAsync(LevelFinishResult finish, CancellationToken ct) {
    // Already tolerant, so callers need no wrapper of their own.
    return Tolerate(LevelLeaderboardPopupController::ShowFinishAsync(_popups, finish, ct));
}

Task<> FlightEndState::ShowCloudsAsync(CancellationToken ct) {
    return _popups.ShowModalAsync<LoadingPopupController>({}, ct);
}

// `setup` is a plain function pointer, so a lambda passed here cannot capture. It runs before the
// popup opens.
Task<PreparedPopup<ChapterMapPopupController>> FlightEndState::OpenMapAsync(void (*setup)(ChapterMapPopupController&),
                                                                            CancellationToken ct) {
    co_await ShowCloudsAsync(ct);
    const auto map = _popups.PrepareModal<ChapterMapPopupController>();
    setup(*map.controller);
    // As the first sibling the map lies beneath the clouds raised above, which part only once it
    // is open.
    map.controller->GetNode().SetAsFirstSibling();
    co_await _popups.OpenPreparedModal(map.controller, ct);
    co_await _popups.TryCloseModal<LoadingPopupController>(ct);
    co_return map;
}

} // namespace Vostrelin
