#pragma once

#include "game/levels/map/ChapterMapPopupController.h"
#include "game/states/GameStateBase.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class LevelController;
class LevelLeaderboardService;
class OfflinePlay;
class PlayCameraPoint;
struct LevelFinishResult;

/// What the two states that end a flight both need.
struct FlightEndServices {
    FlightEndServices(LevelController& levels, PopupService& popups, PopupRegistry& popupRegistry,
                      LevelLeaderboardService& leaderboards, OfflinePlay& offlinePlay)
        : levels(levels), popups(popups), popupRegistry(popupRegistry), leaderboards(leaderboards),
          offlinePlay(offlinePlay) {}

    LevelController& levels;
    PopupService& popups;
    PopupRegistry& popupRegistry;
    LevelLeaderboardService& leaderboards;
    OfflinePlay& offlinePlay;
};

/// Base of the two states that end a flight. A whole visit runs inside the entry, and ends by asking for the next
/// state; so a step that fails is logged and passed over, or the game would be stuck. Cancellation ends the visit.
class FlightEndState : public GameStateBase {
protected:
    /// `logTag` names the state in its warnings.
    FlightEndState(std::string_view logTag, ScreenService& screens, CameraController& camera, GameEvents& gameEvents,
                   FlightEndServices& services);

    Task<> OnExitAsync(CancellationToken ct) override;

    static Task<> Tolerate(Task<> step);
    static void FadeMusicOut();
    /// Null unless the flight camera is live.
    PlayCameraPoint* FlightCamera() const;
    /// Pushes the frozen flight camera forward, clear of the finish's sign.
    Task<> PushFlightCameraAsync(PlayCameraPoint& point, CancellationToken ct) const;
    void EnableRope() const;
    Task<> ResetLevelAsync();

    /// A switch that cannot be read counts as off.
    bool LeaderboardEnabled() const;
    Task<> ShowFinishLeaderboardAsync(LevelFinishResult finish, CancellationToken ct);
    /// Opens the world map behind the loading clouds, and parts them.
    Task<PreparedPopup<ChapterMapPopupController>> OpenMapAsync(void (*setup)(ChapterMapPopupController&),
                                                                CancellationToken ct);
    Task<> ShowCloudsAsync(CancellationToken ct);

    LevelController& _levels;
    PopupService& _popups;
    PopupRegistry& _popupRegistry;

private:
    std::string_view _logTag;
    LevelLeaderboardService& _leaderboards;
    OfflinePlay& _offlinePlay;
};

} // namespace Vostrelin
