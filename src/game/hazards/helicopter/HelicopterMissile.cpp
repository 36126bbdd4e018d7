/*
 * Flies a kinematic missile by hand. Launch sets the heading and clears the last flight's values,
 * each FixedUpdate bends that heading toward a smoothed aim point and moves the body along it, and
 * Update only animates the model. A flight ends through Finish, on touching the pig or at the
 * range limit, or silently through DespawnImmediate. `_flying` gates these steps, so nothing moves
 * before Launch and no flight finishes twice.
 */
#include "game/hazards/helicopter/HelicopterMissile.h"

#include "engine/core/Noise.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/flight/PigController.h"
#include "game/hazards/PigAwareProp.h"

namespace Vostrelin {

REGISTER_COMPONENT(HelicopterMissile);

void HelicopterMissile::Describe(Fields& f) {
    f("_speed", _speed);
    f("_startSpeed", _startSpeed);
    f("_accelerationTime", _accelerationTime);
    f("_maxDistance", _maxDistance);
    f("_homingDelay", _homingDelay);
    f("_homingTime", _homingTime);
    f("_turnRate", _turnRate);
    f("_turnResponse", _turnResponse);
    f("_aimSmoothing", _aimSmoothing);
    f("_leadTarget", _leadTarget);
    f("_pigLayers", _pigLayers);
    f.Optional("_spinModel", _spinModel);
    f("_spinSpeed", _spinSpeed);
    f.Optional("_flame", _flame);
    f("_flameFlicker", _flameFlicker);
    f.Optional("_trail", _trail);
    f.Optional("_launchPuff", _launchPuff);
    f.Optional("_endPuff", _endPuff);
}

void HelicopterMissile::OnCreate() {
    _rb = GetNode().Require<RigidBody>();
    _rb->SetKinematic(true);
    _rb->SetUseGravity(false);
    _rb->SetInterpolation(true);
    // Update scales from this stored value, so the flicker does not build up from frame to frame.
    if (_flame) _flameScale = _flame->LocalScale();
}

void HelicopterMissile::Launch(Vector3 direction, FinishedCallback onFinished, Ref<Node> target) {
    _target = std::move(target);
    _targetRb = _target ? _target->Get<RigidBody>() : nullptr;
    _dir = SqrLength(direction) > 1e-6f ? Normalized(direction) : GetNode().Forward();
    GetNode().SetRotation(LookRotation(_dir));
    _onFinished = std::move(onFinished);
    _time = 0;
    _distance = 0;
    _aimPoint.reset();
    _angularVelocity = VectorZero;
    _flying = true;
    if (_launchPuff) _launchPuff->Play();
    if (_trail) _trail->Play();
}

Vector3 HelicopterMissile::TurnCommand(float dt) {
    constexpr float MaxLeadSeconds = 1.5f;
    constexpr float TurnGain = 1.2f;
    if (!_target || _turnRate <= 0 || _time < _homingDelay || _time > _homingDelay + _homingTime) return VectorZero;
    Vector3 aim = _target->Position();
    // Leads by the time the gap takes at full speed: at 70, a target 35 away is led by 0.5 s, and
    // from 105 on the limit of 1.5 s applies.
    if (_leadTarget && _targetRb && !_targetRb->IsKinematic())
        aim +=
            _targetRb->Velocity() * std::min(Distance(_rb->Position(), aim) / std::max(_speed, 1.0f), MaxLeadSeconds);
    _aimPoint = _aimPoint ? Lerp(*_aimPoint, aim, DampFactor(_aimSmoothing, dt)) : aim;

    const Vector3 to = *_aimPoint - _rb->Position();
    if (SqrLength(to) <= 1) return VectorZero;
    const Vector3 axis = Cross(_dir, to);
    // A target dead ahead or exactly behind gives no axis to turn about, and a zero vector cannot
    // be normalized.
    if (SqrLength(axis) <= 1e-8f) return VectorZero;
    return Normalized(axis) * std::min(_turnRate, TurnGain * Angle(_dir, to));
}

void HelicopterMissile::FixedUpdate() {
    if (!_flying) return;
    const float dt = Time::DeltaTime();
    _time += dt;
    const float speedUp = _accelerationTime > 0 ? Clamp01(_time / _accelerationTime) : 1;
    // Blending toward the command lets a turn fade out when TurnCommand falls to zero, instead of
    // stopping dead.
    _angularVelocity = Lerp(_angularVelocity, TurnCommand(dt), DampFactor(_turnResponse, dt));
    if (Length(_angularVelocity) > 0.01f) {
        _dir = Normalized(AngleAxis(Length(_angularVelocity) * dt, _angularVelocity) * _dir);
        _rb->MoveRotation(LookRotation(_dir));
    }

    const float step = Lerp(_startSpeed, _speed, speedUp) * dt;
    _rb->MovePosition(_rb->Position() + _dir * step);
    // Range counts the path flown, so curves use it up too.
    if ((_distance += step) >= _maxDistance) Finish(true);
}

void HelicopterMissile::Update() {
    if (!_flying) return;
    if (_spinModel) _spinModel->Rotate(Axis::Forward * (_spinSpeed * Time::DeltaTime()));
    if (_flame)
        _flame->SetLocalScale(
            {_flameScale.x, _flameScale.y,
             _flameScale.z * (1 + (PerlinNoise(Time::Now() * 18, 0.37f) - 0.5f) * 2 * _flameFlicker)});
}

void HelicopterMissile::OnTriggerEnter(Collider& other) {
    if (!_flying || other.IsTrigger() || !_pigLayers.Contains(other.GetNode().Layer())) return;
    PigController* pig = PigAwareProp::PigOfPart(other);
    if (!pig) return;
    pig->OnProjectileHit(false, true);
    Finish(true);
}

void HelicopterMissile::Finish(bool puff) {
    constexpr float ParticlesGrace = 0.5f;
    if (!_flying) return;
    _flying = false;
    // The trail leaves the missile's node before that is destroyed, and stays until its
    // longest-lived particle has gone.
    if (_trail) {
        _trail->GetNode().SetParent({});
        _trail->Stop();
        _trail->GetNode().Destroy(_trail->settings.lifetime.max + ParticlesGrace);
    }
    // The end effect is one of its own, which plays and then goes.
    if (puff && _endPuff) Instantiate(_endPuff, GetNode().Position(), NoRotation);
    // The callback is taken out of the member before it runs, and runs before the node is
    // destroyed, so the listener still gets a live missile.
    if (const FinishedCallback finished = std::exchange(_onFinished, {})) finished(*this);
    GetNode().Destroy();
}

void HelicopterMissile::DespawnImmediate() {
    _flying = false;
    _onFinished = {};
    GetNode().Destroy();
}

} // namespace Vostrelin
