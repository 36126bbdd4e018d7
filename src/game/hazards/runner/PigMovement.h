#pragma once

#include "game/common/Game.h"

namespace Engine {
class Animator;
class RigidBody;
} // namespace Engine

namespace Vostrelin {

/// A pig that runs by itself, is steered by keys or pointer, and leaps forward on a swipe.
class PigMovement final : public Component {
public:
    void TriggerAttack() const;
    /// Steers as a held key would, until the player's own input takes over on the next frame.
    void StartTurning(float dir);
    void StopTurning() { StartTurning(0); }
    float GetRawTargetDirection() const { return targetDirection; }
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override { ApplyPhysicsMovement(); }
    float HandleInput();
    void SetTurnTriggers(float input) const;
    void CalculateTurnLogic();
    void ApplyPhysicsMovement();
    /// Quicker for a while; the leap itself is the animation's.
    Task<> JumpRoutine(CancellationToken ct);

    Ref<Animator> animator;
    float moveSpeed = 5;
    Vector3 moveDirection = Axis::Forward;
    Vector3 turnAxis = Axis::Up;
    float minTurnSpeedLimit = 60;
    float maxTurnSpeedLimit = 120;
    float turnAccelerationDuration = 1;
    float turnChangeTime = 0.5f;
    bool invertInput = true;
    float touchSensitivity = 1.5f;
    float deadZone = 0.05f;
    float swipeThreshold = 0.15f; ///< A share of the screen's height.

    float currentTurnSpeed = 0; ///< degrees a second
    float targetDirection = 0;
    float lastInput = 0; ///< what the animator was last told
    float turnTimer = 0; ///< seconds of steering without a break
    float defaultMoveSpeed = 5;
    bool isJumping = false;
    Vector2 touchStartPos{0};
    bool hasSwipedUp = false; ///< so that one press jumps once
};

} // namespace Vostrelin
