/*
 * Turns the node each frame at a rate that follows the speed of a body, smoothed and capped. The
 * same rate, before smoothing, starts and stops the particle systems. Without a body the particles
 * are left as they are.
 */
#include "game/flight/body/wings/SpeedRotation.h"

#include "engine/physics/RigidBody.h"
#include "engine/render/effects/ParticleSystem.h"

namespace Vostrelin {

REGISTER_COMPONENT(SpeedRotation);

void SpeedRotation::Describe(Fields& f) {
    f("_useRotation", _useRotation);
    f("_baseSpeed", _baseSpeed);
    f("_maxRotationSpeed", _maxRotationSpeed);
    f("_smoothTime", _smoothTime);
    f("_direction", _direction);
    f("_particleSystems", _particleSystems);
    f("_particleSpeedThresholdEnable", _particleSpeedThresholdEnable);
    f("_particleSpeedThresholdDisable", _particleSpeedThresholdDisable);
}

void SpeedRotation::Update() {
    if (!_useRotation) return;
    const float turnsPerSecond = _targetRigidbody ? FollowBody() : 1;
    // Turns become degrees: 2 turns a second over a frame of 0.02 seconds give 360 * 2 * 0.02 =
    // 14.4.
    GetNode().Rotate(_direction * (360 * turnsPerSecond * Time::DeltaTime()));
}

float SpeedRotation::FollowBody() {
    const float target = Length(_targetRigidbody->Velocity()) * _baseSpeed;
    _currentSmoothSpeed = SmoothDamp(_currentSmoothSpeed, target, _velocityRef, _smoothTime, Time::DeltaTime());
    UpdateParticleSystems(target);
    return Clamp(_currentSmoothSpeed, 0, _maxRotationSpeed);
}

void SpeedRotation::UpdateParticleSystems(float speed) {
    // The gap between the thresholds prevents flicker: with the defaults, effects start above 5
    // and stop below 4, and at 4.5 they stay as they were.
    _particlesActive =
        _particlesActive ? speed >= _particleSpeedThresholdDisable : speed > _particleSpeedThresholdEnable;
    for (const auto& particles : _particleSystems) {
        if (!particles || particles->IsPlaying() == _particlesActive) continue;
        if (_particlesActive)
            particles->Play();
        else
            particles->Stop();
    }
}

} // namespace Vostrelin
