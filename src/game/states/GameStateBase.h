#pragma once

#include "game/common/IGameState.h"

namespace Vostrelin {

class CameraController;
class GameEvents;
class ScreenService;

/// A state with a screen and a camera point. The camera switch runs beside `OnEnterAsync`.
class GameStateBase : public IGameState {
public:
    Task<> EnterAsync(CancellationToken ct) override;
    Task<> ExitAsync(CancellationToken ct) override { return OnExitAsync(ct); }

protected:
    GameStateBase(ScreenService& screens, CameraController& camera, GameEvents& gameEvents)
        : _screens(screens), _camera(camera), _gameEvents(gameEvents) {}

    virtual Task<> SwitchCameraAsync(CancellationToken ct);
    virtual void SwitchCamera() = 0;
    virtual Task<> OnEnterAsync(CancellationToken ct) = 0;
    virtual Task<> OnExitAsync(CancellationToken ct) = 0;

    ScreenService& _screens;
    CameraController& _camera;
    GameEvents& _gameEvents;
};

} // namespace Vostrelin
