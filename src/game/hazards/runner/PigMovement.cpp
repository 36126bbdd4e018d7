/*
 * Input is read in Update and turned into a turn speed, which FixedUpdate then applies to the
 * rigid body along with the forward speed. `targetDirection` carries the steering from one to the
 * other, and `moveSpeed` is raised for the length of a jump. The pig registers itself in
 * GroundRunner on creation, where props and the ragdoll's neighbours in this mode can reach it.
 */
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
// Serves as the threshold for steering, for a change of steering and for turn speed in degrees a
// second, so a new value affects all three.
constexpr float LeastInput = 0.01f;
} // namespace

void PigMovement::OnCreate() {
    Ref<PigMovement>& instance = GetSystem<GroundRunner>().pig;
    // The first pig keeps the place; a later one destroys its own node.
    if (instance) return GetNode().Destroy();
    instance = *this;
    if (auto* body = GetNode().Get<RigidBody>()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->SetInterpolation(true);
    }
}

void PigMovement::Start() {
    if (!animator) animator = GetNode().Get<Animator>();
    moveDirection = Normalized(moveDirection);
    turnAxis = Normalized(turnAxis);
    defaultMoveSpeed = moveSpeed;
}

void PigMovement::StartTurning(float dir) {
    SetTurnTriggers(dir);
    targetDirection = dir;
}

void PigMovement::TriggerAttack() const {
    if (animator) animator->SetTrigger("Attack");
}

void PigMovement::Update() {
    // Just one branch is evaluated, which matters because HandleInput can also start a jump.
    const float input = invertInput ? -HandleInput() : HandleInput();
    if (std::abs(input - lastInput) > LeastInput) SetTurnTriggers(lastInput = input);
    targetDirection = input;
    CalculateTurnLogic();
}

float PigMovement::HandleInput() {
    const auto jump = [this] { JumpRoutine(DestroyToken()).Forget(); };
    float h = float((Input::KeyHeld(Key::Right) || Input::KeyHeld(Key::D)) -
                    (Input::KeyHeld(Key::Left) || Input::KeyHeld(Key::A)));
    const Vector2 pointer = Input::PointerPosition();
    if (Input::PointerPressed()) {
        touchStartPos = pointer;
        hasSwipedUp = false;
    }
    if (Input::PointerHeld()) {
        const float half = Screen::Size().x / 2;
        // A held pointer overrides the keys. On a screen 1000 wide with the default sensitivity, x
        // = 750 gives 1.5 * 250 / 500 = 0.75, while x = 510 gives 0.03, which falls in the dead
        // zone and counts as 0.
        const float steer = Clamp(touchSensitivity * (pointer.x - half) / half, -1, 1);
        h = std::abs(steer) < deadZone ? 0 : steer;
        if (pointer.y - touchStartPos.y > swipeThreshold * Screen::Size().y && !hasSwipedUp && !isJumping) {
            jump();
            hasSwipedUp = true;
        }
    }
    if ((Input::KeyPressed(Key::Up) || Input::KeyPressed(Key::Space)) && !isJumping) jump();
    return h;
}

Task<> PigMovement::JumpRoutine(CancellationToken ct) {
    isJumping = true;
    if (animator) animator->SetTrigger("Jump");
    // Based on the stored default rather than the current speed, so boosts cannot multiply: 5
    // becomes 9 for 1.1 s.
    moveSpeed = defaultMoveSpeed * JumpSpeedFactor;
    co_await Delay(JumpSeconds, ct);
    isJumping = false;
    moveSpeed = defaultMoveSpeed;
}

void PigMovement::SetTurnTriggers(float input) const {
    if (!animator) return;
    // Clears leftovers first, so that a trigger the animator has not used yet cannot compete with
    // the new one.
    for (const char* trigger : {"Left", "Right", "Front"})
        animator->ResetTrigger(trigger);
    animator->SetTrigger(input > 0.1f ? "Right" : input < -0.1f ? "Left" : "Front");
}

void PigMovement::CalculateTurnLogic() {
    const float input = targetDirection;
    turnTimer = std::abs(input) > LeastInput ? turnTimer + Time::DeltaTime() : 0;
    // The limit rises the longer the steering lasts. After 0.5 s with the defaults it is 90, so an
    // input of 0.75 aims at 67.5 degrees a second, approached at 90 / 0.5 = 180 degrees a second
    // squared. Letting go resets the timer, and the turn then fades at the rate of the lowest
    // limit.
    const float limit = Lerp(minTurnSpeedLimit, maxTurnSpeedLimit, turnTimer / turnAccelerationDuration);
    currentTurnSpeed = MoveTowards(currentTurnSpeed, limit * input, limit / turnChangeTime * Time::DeltaTime());
}

void PigMovement::ApplyPhysicsMovement() {
    auto& body = GetNode().Require<RigidBody>();
    if (std::abs(currentTurnSpeed) > LeastInput)
        body.MoveRotation(body.Rotation() * AngleAxis(currentTurnSpeed * Time::DeltaTime(), turnAxis));
    // The vertical speed is kept so that gravity goes on working; the horizontal part is
    // overwritten at each fixed step, so sideways pushes do not last.
    body.SetVelocity(WithY(body.Rotation() * moveDirection * moveSpeed, body.Velocity().y));
}

} // namespace Vostrelin
