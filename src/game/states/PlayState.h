#pragma once

#include "game/states/GameStateBase.h"

namespace Engine {
class MessageBus;
}

namespace Vostrelin {

class AnalyticsService;
class LevelController;
class MultiplayerMode;
class PlayScreen;

/// The pig is in flight. The first of landing and crossing the finish decides the result.
class PlayState final : public GameStateBase {
public:
    PlayState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents, LevelController& levels,
              AnalyticsService& analytics, MessageBus& bus, MultiplayerMode& multiplayer);

private:
    void SwitchCamera() override;
    Task<> OnEnterAsync(CancellationToken ct) override;
    Task<> OnExitAsync(CancellationToken ct) override;

    void OnBoostActiveChanged(bool active);
    void FinishPigFly();
    void FinishPigLevel();
    void ReportAttemptFinished(float hudFadeSeconds);
    void FollowBody();
    float MetresFlown() const;
    bool WasNitroUsed() const;

    LevelController& _levels;
    AnalyticsService& _analytics;
    MessageBus& _bus;
    MultiplayerMode& _multiplayer;

    /// Empty during a race.
    Ref<PlayScreen> _playScreen;
    bool _finishing = false;
};

} // namespace Vostrelin
