/*
 * Declares a state that its base class drives through private overrides; it holds its services by
 * reference, so they must outlive it.
 */
#pragma once

#include "game/states/GameStateBase.h"

namespace Vostrelin {

class AnalyticsService;
class BuffService;
class LevelController;
class MultiplayerMode;
class NearCrashService;
class SlingshotController;
// Declared without an underlying type, which makes it int; the full definition has to agree.
enum class BuffType;

/// The pig sits in the slingshot, and the player pulls and lets go.
class LaunchState final : public GameStateBase {
public:
    LaunchState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents, LevelController& levels,
                BuffService& buffs, NearCrashService& nearCrash, AnalyticsService& analytics,
                MultiplayerMode& multiplayer);

private:
    void SwitchCamera() override;
    Task<> OnEnterAsync(CancellationToken ct) override;
    Task<> OnExitAsync(CancellationToken ct) override;

    // Looks the slingshot up afresh on each call, and needs the level to have one.
    SlingshotController& Slingshot() const;
    bool IsRaceRespawn() const;
    void Subscribe();
    void ApplySlingshotBuffVisuals();
    void OnSlingshotBuffChanged(BuffType type);
    void OnPullChanged(float pull01);
    void HandlePerfectShot(uint64_t coins);
    void UnlockForRound();
    void LevelRelease();

    LevelController& _levels;
    BuffService& _buffs;
    NearCrashService& _nearCrash;
    AnalyticsService& _analytics;
    MultiplayerMode& _multiplayer;

    /// How far the camera backs away at full pull.
    float _maxCameraDistance = 0;
    // Tells the exit whether the pig was let go during this visit.
    bool _launched = false;
    // False in multiplayer and for a scripted pig.
    bool _attemptTracked = false;
};

} // namespace Vostrelin
