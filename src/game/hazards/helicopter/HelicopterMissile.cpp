#include "game/hazards/helicopter/HelicopterMissile.h"

#include "engine/core/Noise.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/flight/PigController.h"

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
    f("_spinModel", _spinModel);
    f("_spinSpeed", _spinSpeed);
    f("_flame", _flame);
    f("_flameFlicker", _flameFlicker);
    f("_trail", _trail);
    f("_launchPuff", _launchPuff);
    f("_endPuff", _endPuff);
}

void HelicopterMissile::Launch(Ref<Node> target) {
    _rb = GetNode().Require<RigidBody>();
    _target = std::move(target);
    _flying = true;
    _launchPuff->Play();
    _trail->Play();
}

Vector3 HelicopterMissile::TurnCommand(Vector3 direction) {
    constexpr float MaxLeadSeconds = 1.5f;
    constexpr float TurnGain = 1.2f;
    if (!_target || _time < _homingDelay || _time > _homingDelay + _homingTime) return VectorZero;
    Vector3 aim = _target->Position();
    if (const auto* body = _target->Get<RigidBody>(); _leadTarget && body && !body->IsKinematic())
        aim += body->Velocity() * std::min(Distance(_rb->Position(), aim) / std::max(_speed, 1.0f), MaxLeadSeconds);
    _aimPoint = Lerp(_aimPoint.value_or(aim), aim, DampFactor(_aimSmoothing, Time::DeltaTime()));

    const Vector3 way = *_aimPoint - _rb->Position();
    if (SqrLength(way) <= 1) return VectorZero;
    return Normalized(Cross(direction, way)) * Clamp(TurnGain * Angle(direction, way), 0, _turnRate);
}

void HelicopterMissile::FixedUpdate() {
    if (!_flying) return;
    const float dt = Time::DeltaTime();
    _time += dt;
    Vector3 direction = _rb->Rotation() * Axis::Forward;
    _angularVelocity = Lerp(_angularVelocity, TurnCommand(direction), DampFactor(_turnResponse, dt));
    direction = Normalized(AngleAxis(Length(_angularVelocity) * dt, _angularVelocity) * direction);

    const float step = Lerp(_startSpeed, _speed, _accelerationTime > 0 ? _time / _accelerationTime : 1) * dt;
    _rb->MoveRotation(LookRotation(direction));
    _rb->MovePosition(_rb->Position() + direction * step);
    if ((_distance += step) >= _maxDistance) Finish();
}

void HelicopterMissile::Update() {
    _spinModel->Rotate(Axis::Forward * (_spinSpeed * Time::DeltaTime()));
    _flame->SetLocalScale({1, 1, 1 + (PerlinNoise(Time::Now() * 18, 0.37f) - 0.5f) * 2 * _flameFlicker});
}

void HelicopterMissile::OnTriggerEnter(Collider& other) {
    if (!_flying || other.IsTrigger() || !_pigLayers.Contains(other.GetNode().Layer())) return;
    auto* pig = other.GetNode().GetInParent<PigController>();
    if (!pig) return;
    pig->OnProjectileHit(false, true);
    Finish();
}

void HelicopterMissile::Finish() {
    // The smoke outlives the missile.
    _trail->GetNode().SetParent({});
    _trail->Stop();
    _trail->GetNode().Destroy(_trail->settings.lifetime.max);
    Instantiate(_endPuff, GetNode().Position(), NoRotation);
    DespawnImmediate();
}

void HelicopterMissile::DespawnImmediate() {
    _flying = false;
    GetNode().Destroy();
}

} // namespace Vostrelin
