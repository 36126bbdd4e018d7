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
    float GetRawTargetDirection() const { return _targetDirection; }
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void Update() override;
    void FixedUpdate() override;
    float HandleInput();
    void SetTurnTriggers(float input) const;
    void CalculateTurnLogic();
    void Jump();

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

    float _currentTurnSpeed = 0;
    float _targetDirection = 0;
    float _lastInput = 0;
    float _turnTimer = 0;
    float _jumpEndsAt = 0;
    std::optional<float> _swipeStartY; ///< Cleared by the swipe, so that one press jumps once.
};

} // namespace Vostrelin
