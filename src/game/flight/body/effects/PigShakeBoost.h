/*
 * Holds a shake intensity that callers set at any time and `LateUpdate` turns into motion of the
 * chosen node.
 */
#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Shakes the pig's model while nitro burns.
class PigShakeBoost final : public Component {
public:
    void SetShake(float intensity) { _shakeIntensity = Clamp01(intensity); }
    void StopShake() { _shakeIntensity = 0; }
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void LateUpdate() override;

    Ref<Node> _localTransform;
    float _positionAmplitude = 0.05f;
    float _rotationAmplitude = 2.5f; ///< Degrees.
    float _frequency = 20;

    // The rest pose, read once on creation; shakes are offsets from it and so do not add up.
    Vector3 _startLocalPos = VectorZero;
    Quaternion _startLocalRot = NoRotation;
    float _shakeIntensity = 0;
    float _time = 0;
    bool _wasShaking = false;
};

} // namespace Vostrelin
