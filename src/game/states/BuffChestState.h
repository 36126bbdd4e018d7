#pragma once

#include "game/states/GameStateBase.h"
#include "game/ui/popups/PopupHandle.h"

namespace Vostrelin {

class BuffChestScreen;
class BuffChestStateActors;
class BuffService;
class LightService;
class PopupService;
class QualityService;
class RvCardsRewardCalculator;
class RvConfigHolder;

/// The chest room, made on entry and destroyed on exit. The chest is waited for, skipped to, or opened for coins.
class BuffChestState final : public GameStateBase {
public:
    BuffChestState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents, BuffService& buffs,
                   LightService& light, PopupService& popups, QualityService& quality,
                   RvCardsRewardCalculator& calculator, RvConfigHolder& rvConfig, Container& services);

    /// The clouds part only when both the room and the camera are ready.
    Task<> EnterAsync(CancellationToken ct) override;

private:
    Task<> SwitchCameraAsync(CancellationToken ct) override;
    void SwitchCamera() override;
    Task<> OnEnterAsync(CancellationToken ct) override;
    Task<> OnExitAsync(CancellationToken ct) override;

    void CreateRoom();
    void SetNearShadowDistance();
    void RestoreShadowDistance();
    /// From the next prices of the three cards; 0 when the formula fails.
    double CalcCoinReward() const;
    /// The chest rises with the cooldown and the mole wanders until both stand ready.
    void StartWaiting();
    Task<> WatchCooldownAsync(CancellationToken ct);
    void OnOpenWithRubiesPressed();
    void OnSkipPressed();
    Task<> SkipRiseAsync(float startProgress, CancellationToken ct);
    Task<> ShowRewardPopupAsync(double coinReward, CancellationToken ct);

    BuffService& _buffs;
    LightService& _light;
    PopupService& _popups;
    QualityService& _quality;
    RvCardsRewardCalculator& _calculator;
    RvConfigHolder& _rvConfig;
    Container& _services;

    Ref<BuffChestStateActors> _actors;
    Ref<BuffChestScreen> _screen;
    CancellationSource _stateCts; ///< of waiting, rising or opening: each ends the one before
    PopupHandle _revealPopupHandle;
    double _pendingCoinReward = 0;
    float _shadowDistanceBefore = 0;
    bool _lightApplied = false;
};

} // namespace Vostrelin
