/*
 * Offsets a node from its rest pose by smooth noise, scaled by the current intensity.
 */
#include "game/flight/body/effects/PigShakeBoost.h"

#include "engine/core/Noise.h"

namespace Vostrelin {

REGISTER_COMPONENT(PigShakeBoost);

void PigShakeBoost::Describe(Fields& f) {
    f("_localTransform", _localTransform);
    f("_positionAmplitude", _positionAmplitude);
    f("_rotationAmplitude", _rotationAmplitude);
    f("_frequency", _frequency);
}

void PigShakeBoost::OnCreate() {
    _startLocalPos = _localTransform->LocalPosition();
    _startLocalRot = _localTransform->LocalRotation();
}

void PigShakeBoost::LateUpdate() {
    const bool isShaking = _shakeIntensity > 0;
    // Writing the rest pose in every frame would keep the bodies below from ever sleeping.
    if (!isShaking && !_wasShaking) return;
    // Remembering the last state allows one more pass after the shake stops, in which zero
    // intensity restores the rest pose.
    _wasShaking = isShaking;
    if (isShaking) _time += Time::DeltaTime() * _frequency;
    const Vector3 noise{PerlinNoise(_time, 0), PerlinNoise(0, _time), PerlinNoise(_time, _time)};
    // Maps noise from 0..1 to -1..1: 0.75 becomes 0.5, which at full intensity and default
    // amplitudes means 0.025 units or 1.25 degrees.
    const Vector3 shake = (2.0f * noise - 1.0f) * _shakeIntensity;
    _localTransform->SetLocalPosition(_startLocalPos + WithZ(shake, 0) * _positionAmplitude);
    _localTransform->SetLocalRotation(_startLocalRot * Euler(Vector3{shake.y, shake.x, shake.z} * _rotationAmplitude));
}

} // namespace Vostrelin
