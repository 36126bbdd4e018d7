#include "game/hazards/runner/PigMovement.h"

#include "engine/animation/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "game/hazards/runner/GroundRunner.h"

namespace Vostrelin {

REGISTER_COMPONENT(PigMovement);

void PigMovement::Describe(Fields& f) {
    f.Optional("animator", animator);
    f("moveSpeed", moveSpeed);
    f("moveDirection", moveDirection);
    f("turnAxis", turnAxis);
    f("minTurnSpeedLimit", minTurnSpeedLimit);
    f("maxTurnSpeedLimit", maxTurnSpeedLimit);
    f("turnAccelerationDuration", turnAccelerationDuration);
    f("turnChangeTime", turnChangeTime);
    f("invertInput", invertInput);
    f("touchSensitivity", touchSensitivity);
    f("deadZone", deadZone);
    f("swipeThreshold", swipeThreshold);
}

namespace {
constexpr float JumpSeconds = 1.1f;
constexpr float JumpSpeedFactor = 1.8f;
constexpr float LeastInput = 0.01f;
} // namespace

void PigMovement::OnCreate() {
    Ref<PigMovement>& instance = GetSystem<GroundRunner>().pig;
    if (instance) return GetNode().Destroy();
    instance = *this;
    if (auto* body = GetNode().Get<RigidBody>()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->SetInterpolation(true);
    }
}

void PigMovement::StartTurning(float dir) {
    SetTurnTriggers(dir);
    _targetDirection = dir;
}

void PigMovement::TriggerAttack() const {
    if (animator) animator->SetTrigger("Attack");
}

void PigMovement::Update() {
    const float input = invertInput ? -HandleInput() : HandleInput();
    if (std::abs(input - _lastInput) > LeastInput) SetTurnTriggers(_lastInput = input);
    _targetDirection = input;
    CalculateTurnLogic();
}

float PigMovement::HandleInput() {
    if (Input::KeyPressed(Key::Up) || Input::KeyPressed(Key::Space)) Jump();
    if (!Input::PointerHeld())
        return float((Input::KeyHeld(Key::Right) || Input::KeyHeld(Key::D)) -
                     (Input::KeyHeld(Key::Left) || Input::KeyHeld(Key::A)));

    const Vector2 pointer = Input::PointerPosition() / Screen::Size();
    if (Input::PointerPressed()) _swipeStartY = pointer.y;
    if (_swipeStartY && pointer.y - *_swipeStartY > swipeThreshold && Time::Now() >= _jumpEndsAt) {
        _swipeStartY.reset();
        Jump();
    }
    const float steer = Clamp(touchSensitivity * (2 * pointer.x - 1), -1, 1);
    return std::abs(steer) < deadZone ? 0 : steer;
}

void PigMovement::Jump() {
    if (Time::Now() < _jumpEndsAt) return;
    _jumpEndsAt = Time::Now() + JumpSeconds;
    if (animator) animator->SetTrigger("Jump");
}

void PigMovement::SetTurnTriggers(float input) const {
    if (!animator) return;
    for (const char* trigger : {"Left", "Right", "Front"})
        animator->ResetTrigger(trigger);
    animator->SetTrigger(input > 0.1f ? "Right" : input < -0.1f ? "Left" : "Front");
}

void PigMovement::CalculateTurnLogic() {
    const float input = _targetDirection;
    _turnTimer = std::abs(input) > LeastInput ? _turnTimer + Time::DeltaTime() : 0;
    const float limit = Lerp(minTurnSpeedLimit, maxTurnSpeedLimit, _turnTimer / turnAccelerationDuration);
    _currentTurnSpeed = MoveTowards(_currentTurnSpeed, limit * input, limit / turnChangeTime * Time::DeltaTime());
}

void PigMovement::FixedUpdate() {
    auto& body = GetNode().Require<RigidBody>();
    if (std::abs(_currentTurnSpeed) > LeastInput)
        body.MoveRotation(body.Rotation() * AngleAxis(_currentTurnSpeed * Time::DeltaTime(), turnAxis));
    const float speed = moveSpeed * (Time::Now() < _jumpEndsAt ? JumpSpeedFactor : 1);
    body.SetVelocity(WithY(body.Rotation() * Normalized(moveDirection) * speed, body.Velocity().y));
}

} // namespace Vostrelin
