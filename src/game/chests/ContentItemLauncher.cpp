/*
 * Carries one coin through a throw, from popping in to going back to its pool. Both `Launch` forms
 * end in `ApplyLaunch`, which starts the scale tween, the body's flight and two timers side by
 * side. One timer makes the collider solid, the other shrinks the coin and releases it.
 * `ResetState` must come before each new throw, as it undoes what the last one left on body, scale
 * and collider.
 */
#include "game/chests/ContentItemLauncher.h"

#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Haptics.h"
#include "game/chests/ContentItemPool.h"

namespace Vostrelin {

REGISTER_COMPONENT(ContentItemLauncher);

constexpr float PopInSeconds = 0.12f;
constexpr char DropSound[] = "CoinDropSound";

void ContentItemLauncher::Describe(Fields& f) {
    f("_body", _body);
    f.Optional("_collider", _collider);
    f("_useFixedLaunch", _useFixedLaunch);
    f("_fixedDirection", _fixedDirection);
    f("_fixedForce", _fixedForce);
    f("_triggerDisableDelay", _triggerDisableDelay);
    f("_minForce", _minForce);
    f("_maxForce", _maxForce);
    f("_minLaunchAngle", _minLaunchAngle);
    f("_maxLaunchAngle", _maxLaunchAngle);
    f("_minSpinSpeed", _minSpinSpeed);
    f("_maxSpinSpeed", _maxSpinSpeed);
    f("_displayScale", _displayScale);
    f("_lifetime", _lifetime);
    f("_shrinkDuration", _shrinkDuration);
}

void ContentItemLauncher::Launch() {
    Vector3 direction = Axis::Up;
    float force = _fixedForce;
    if (_useFixedLaunch) {
        // A zero direction cannot be normalized, so the coin then goes straight up.
        if (Dot(_fixedDirection, _fixedDirection) > 0) direction = Normalized(_fixedDirection);
    } else {
        const float yaw = glm::radians(Random::Range(0.0f, 360.0f));
        const float elevation = glm::radians(Random::Range(_minLaunchAngle, _maxLaunchAngle));
        // Spherical to Cartesian, already of unit length: yaw 0 and elevation 60 degrees give
        // about (0.5, 0.87, 0), so `force` alone sets the strength.
        direction = {std::cos(yaw) * std::cos(elevation), std::sin(elevation), std::sin(yaw) * std::cos(elevation)};
        force = Random::Range(_minForce, _maxForce);
    }
    Haptics::Play(HapticPreset::LightImpact);
    ApplyLaunch(direction, force);
}

void ContentItemLauncher::Launch(Vector3 direction, float force) {
    ApplyLaunch(direction == VectorZero ? Axis::Up : Normalized(direction), force);
}

void ContentItemLauncher::ApplyLaunch(Vector3 direction, float force) {
    Node& node = GetNode();
    Tweens::Kill(node);
    Tweens::Scale(node, _displayScale, PopInSeconds).SetEase(Ease::OutBack).OnComplete([this] {
        // The collider stays off until the coin has its full size, 0.12 seconds after the throw.
        if (_collider) _collider->SetEnabled(true);
        Audio::Play(DropSound);
    });
    // Must precede the impulses, since a kinematic body does not respond to forces.
    _body->SetKinematic(false);
    _body->AddForce(direction * force, ForceMode::Impulse);
    // The axis is not normalized, so its length also scales the spin down from the drawn speed.
    const Vector3 spinAxis = Random::InsideUnitSphere();
    _body->AddTorque(spinAxis * glm::radians(Random::Range(_minSpinSpeed, _maxSpinSpeed)), ForceMode::Impulse);
    LifecycleAsync().Forget();
    if (_triggerDisableDelay > 0) DisableTriggerAfterDelayAsync().Forget();
}

Task<> ContentItemLauncher::DisableTriggerAfterDelayAsync() {
    co_await Delay(_triggerDisableDelay, DestroyToken());
    if (_collider) _collider->SetTrigger(false);
}

Task<> ContentItemLauncher::LifecycleAsync() {
    // Cancelled only by the coin's end: one already thrown lives out its life.
    const CancellationToken gone = DestroyToken();
    // The shrink counts as part of the lifetime: 2 seconds with a shrink of 0.35 leave 1.65 before
    // it starts. A lifetime no longer than the shrink starts shrinking at once.
    if (_lifetime - _shrinkDuration > 0) co_await Delay(_lifetime - _shrinkDuration, gone);
    Node& node = GetNode();
    // Stops a pop-in still running, whose completion would enable the collider again.
    Tweens::Kill(node);
    if (_collider) _collider->SetEnabled(false);
    Tweens::Scale(node, 0.0f, _shrinkDuration).SetEase(Ease::InCubic);
    co_await Delay(_shrinkDuration, gone);
    if (_pool)
        _pool->Release(Ref(*this));
    else
        node.Destroy();
}

void ContentItemLauncher::OnCreate() {
    // Must be read before `ResetState`, which writes this value back to the collider.
    if (_collider) _initialColliderIsTrigger = _collider->IsTrigger();
    ResetState();
}

void ContentItemLauncher::ResetState() {
    Tweens::Kill(GetNode());
    // Clears the motion of the last flight while the body is still dynamic, so that the next throw
    // starts from rest.
    if (!_body->IsKinematic()) {
        _body->SetVelocity(VectorZero);
        _body->SetAngularVelocity(VectorZero);
    }
    _body->SetKinematic(true);
    GetNode().SetLocalScale(VectorZero);
    if (!_collider) return;
    // The last flight may have turned the trigger off, and the next needs it as it was made.
    _collider->SetTrigger(_initialColliderIsTrigger);
    _collider->SetEnabled(false);
}

void ContentItemLauncher::OnCollisionEnter(const Collision& collision) {
    // Hits on colliders with other tags are silent.
    if (collision.collider->HasTag("Ground") || collision.collider->HasTag("Obstacle")) Audio::Play(DropSound);
}

} // namespace Vostrelin
