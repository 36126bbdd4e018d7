#pragma once

#include "game/states/GameStateBase.h"

namespace Vostrelin {

class AnalyticsService;
class LevelController;
class LightService;
class PopupService;
class QualityService;
class TamagochiController;
class TamagochiExitInterstitial;
class TamagochiRoom;
class TamagochiRoomFactory;
class TamagochiScreen;

/// The pet room, made on entry and destroyed on exit: the pet, its sty, its food, and the screen that feeds it.
class TamagochiState final : public GameStateBase {
public:
    TamagochiState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents, TamagochiController& pet,
                   LightService& light, PopupService& popups, QualityService& quality, LevelController& levels,
                   TamagochiExitInterstitial& exitInterstitial, TamagochiRoomFactory& rooms,
                   AnalyticsService& analytics);

    /// The clouds part only when both the room and the camera are ready.
    Task<> EnterAsync(CancellationToken ct) override;

private:
    Task<> SwitchCameraAsync(CancellationToken ct) override;
    void SwitchCamera() override {}
    Task<> OnEnterAsync(CancellationToken ct) override;
    Task<> OnExitAsync(CancellationToken ct) override;

    /// Spawns the preloaded room and shows the pet screen over it.
    Task<> ShowRoomAsync(Task<> preload, Task<> previousScreenHidden, CancellationToken ct);
    void ShowCity(bool shown);
    void SetNearShadowDistance();
    void ToLobbyClicked();
    void ToShowcaseClicked();
    void UnsubscribeScreen();
    Task<> ToLobbyAsync();
    /// The room stays a second, behind the clouds, and goes then, unless it is gone already.
    static Task<> DeleteRoomAsync(Ref<TamagochiRoom> room);

    TamagochiController& _pet;
    LightService& _light;
    PopupService& _popups;
    QualityService& _quality;
    LevelController& _levels;
    TamagochiExitInterstitial& _exitInterstitial;
    TamagochiRoomFactory& _rooms;
    AnalyticsService& _analytics;

    Ref<TamagochiRoom> _room;
    Ref<TamagochiScreen> _screen;
    bool _entrySettled = false;
    bool _lightApplied = false;
    /// Set while the room has brought the shadows close.
    std::optional<float> _shadowDistanceBefore;
};

} // namespace Vostrelin
