/*
 * Flies a rigid body while `_isFlying` is set, which Launch does and StopFlying or a hit on the
 * ground or an obstacle undoes. Each physics step adds the forces, caps the speed and then sets
 * the rotation from the input, levelled if so configured. The engine's gravity is off, because the
 * weight is among the forces added here.
 */
#include "game/flight/cannon/SimplifiedPigController.h"

#include "engine/platform/Input.h"
#include "game/common/scene/RigidbodyExtensions.h"

namespace Vostrelin {
namespace {

constexpr float LevelWithinDegrees = 10;
constexpr float NoseUpPush = 1.5f;
constexpr float YawDegreesPerSecond = 50;
// Negative, so that a positive vertical input raises the nose.
constexpr float PitchDegreesPerSecond = -30;

} // namespace

REGISTER_COMPONENT(SimplifiedPigController);

void SimplifiedPigController::Describe(Fields& f) {
    f.Optional("_rb", _rb);
    f("_baseSpeed", _baseSpeed);
    f("_liftPower", _liftPower);
    f("_controlSensitivity", _controlSensitivity);
    f("_maxSpeed", _maxSpeed);
    f("_gravity", _gravity);
    f("_autoStabilize", _autoStabilize);
    f("_stabilizationSpeed", _stabilizationSpeed);
}

void SimplifiedPigController::OnCreate() {
    if (!_rb) _rb = GetNode().Require<RigidBody>();
    _rb->SetUseGravity(false);
}

void SimplifiedPigController::Launch(Vector3 direction, float force) {
    _isFlying = true;
    _currentSpeed = force;
    _rb->SetVelocity(direction * force);
    _rb->SetRotation(LookRotation(direction));
}

void SimplifiedPigController::StopFlying() {
    _isFlying = false;
    RigidbodyExtensions::ResetVelocity(_rb);
}

void SimplifiedPigController::OnCollisionEnter(const Collision& collision) {
    if (collision.collider->HasTag("Ground") || collision.collider->HasTag("Obstacle")) StopFlying();
}

void SimplifiedPigController::FixedUpdate() {
    if (!_isFlying) return;
    ApplyForces();
    _rb->SetVelocity(ClampMagnitude(_rb->Velocity(), _maxSpeed));
    Quaternion rotation = Steered(_rb->Rotation(), Input::Axes());
    // The target keeps the heading but has no pitch or roll. At a stabilization speed of 1, a step
    // of 0.02 s closes 2% of the remaining angle.
    if (_autoStabilize)
        rotation =
            Slerp(rotation, LookRotation(WithY(rotation * Axis::Forward, 0)), Time::DeltaTime() * _stabilizationSpeed);
    _rb->SetRotation(rotation);
}

void SimplifiedPigController::ApplyForces() const {
    const Vector3 forward = GetNode().Forward();
    const float weight = _gravity * _rb->Mass();
    const float noseDown = SignedAngle(WithY(forward, 0), forward, GetNode().Right());
    // 0 in level flight and 1 when vertical, so lift fades as the nose leaves the horizon either
    // way. With the defaults, at speed 10 and 45 degrees, lift is 5 * 0.5 * 0.5 = 1.25.
    const float steepness = std::abs(noseDown) / 90;

    float thrust = _liftPower * _baseSpeed;
    if (noseDown > LevelWithinDegrees) thrust -= steepness * weight;
    if (noseDown < -LevelWithinDegrees) thrust += steepness * weight * NoseUpPush;
    const float lift = _liftPower * Clamp01(Length(_rb->Velocity()) / _baseSpeed) * Clamp01(1 - steepness);
    _rb->AddForce(forward * thrust + Axis::Up * (lift - weight));
}

Quaternion SimplifiedPigController::Steered(Quaternion rotation, Vector2 input) const {
    if (Length(input) < 0.01f) return rotation;
    const Vector2 turn = input * _controlSensitivity * Time::DeltaTime();
    // Multiplying from the left yaws about the world's vertical, from the right pitches about the
    // body's own wing axis. Full input with the default sensitivity yaws 2 degrees in 0.02 s.
    rotation = AngleAxis(turn.x * YawDegreesPerSecond, Axis::Up) * rotation *
               AngleAxis(turn.y * PitchDegreesPerSecond, Axis::Right);
    // Roll is removed here only while there is input; otherwise that is left to the stabilization.
    return Euler(WithZ(EulerAngles(rotation), 0));
}

} // namespace Vostrelin
