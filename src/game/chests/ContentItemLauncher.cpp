#include "game/chests/ContentItemLauncher.h"

#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Haptics.h"

namespace Vostrelin {

REGISTER_COMPONENT(ContentItemLauncher);

constexpr float PopInSeconds = 0.12f;
constexpr char DropSound[] = "CoinDropSound";

void ContentItemLauncher::Describe(Fields& f) {
    f("_body", _body);
    f("_collider", _collider);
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

Vector3 ContentItemLauncher::PickImpulse() const {
    if (_useFixedLaunch) return (_fixedDirection == VectorZero ? Axis::Up : Normalized(_fixedDirection)) * _fixedForce;
    const float yaw = Random::Range(0.0f, 360.0f);
    const float elevation = Random::Range(_minLaunchAngle, _maxLaunchAngle);
    return Euler(-elevation, yaw, 0) * Axis::Forward * Random::Range(_minForce, _maxForce);
}

Task<> ContentItemLauncher::LaunchAsync(Vector3 position, Quaternion rotation) {
    Node& node = GetNode();
    node.SetPositionAndRotation(position, rotation);
    node.SetActive(true); // the first activation reads the collider as it was made
    ResetState();
    Haptics::Play(HapticPreset::LightImpact);
    _body->SetKinematic(false);
    _body->SetVelocity(PickImpulse() / _body->Mass());
    const Vector3 spinAxis = Random::InsideUnitSphere();
    _body->SetAngularVelocity(spinAxis * glm::radians(Random::Range(_minSpinSpeed, _maxSpinSpeed)));

    co_await Tweens::Sequence()
        .SetTarget(node)
        .Append(Tweens::Scale(node, _displayScale, PopInSeconds).SetEase(Ease::OutBack))
        .InsertCallback(PopInSeconds,
                        [this] {
                            _collider->SetEnabled(true);
                            Audio::Play(DropSound);
                        })
        .InsertCallback(_triggerDisableDelay,
                        [this] {
                            if (_triggerDisableDelay > 0) _collider->SetTrigger(false);
                        })
        .InsertCallback(_lifetime - _shrinkDuration, [this] { _collider->SetEnabled(false); })
        .Insert(_lifetime - _shrinkDuration, Tweens::Scale(node, 0.0f, _shrinkDuration).SetEase(Ease::InCubic))
        .Await(DestroyToken(), TweenCancel::KillAndThrow);
    DestroyToken().ThrowIfCancelled();
    node.SetActive(false);
}

void ContentItemLauncher::OnCreate() {
    _initialColliderIsTrigger = _collider->IsTrigger();
    ResetState();
}

void ContentItemLauncher::ResetState() {
    Tweens::Kill(GetNode());
    if (!_body->IsKinematic()) {
        _body->SetVelocity(VectorZero);
        _body->SetAngularVelocity(VectorZero);
    }
    _body->SetKinematic(true);
    _collider->SetEnabled(false);
    _collider->SetTrigger(_initialColliderIsTrigger);
    GetNode().SetLocalScale(VectorZero);
}

void ContentItemLauncher::OnCollisionEnter(const Collision& collision) {
    if (collision.collider->HasTag("Ground") || collision.collider->HasTag("Obstacle")) Audio::Play(DropSound);
}

} // namespace Vostrelin
