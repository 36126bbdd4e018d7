#pragma once

#include "game/common/Game.h"

namespace Engine {
class ParticleSystem;
class RigidBody;
} // namespace Engine

namespace Vostrelin {

/// Spins a propeller or a rotor the faster its body flies, and runs its effects above a speed. Without a body it
/// turns once a second.
class SpeedRotation final : public Component {
public:
    void SetRigidbody(Ref<RigidBody> body) { _targetRigidbody = std::move(body); }
    void Describe(Fields& f) override;

private:
    void Update() override;
    float FollowBody();
    void UpdateParticleSystems(float speed);

    bool _useRotation = true;
    float _baseSpeed = 1;         ///< Turns a second for each unit of speed.
    float _maxRotationSpeed = 25; ///< Turns a second.
    float _smoothTime = 0.15f;
    Vector3 _direction = Axis::Forward;
    std::vector<Ref<ParticleSystem>> _particleSystems;
    float _particleSpeedThresholdEnable = 5;
    float _particleSpeedThresholdDisable = 4;

    Ref<RigidBody> _targetRigidbody;
    bool _particlesActive = false;
    float _velocityRef = 0;
    float _currentSmoothSpeed = 0;
};

} // namespace Vostrelin
