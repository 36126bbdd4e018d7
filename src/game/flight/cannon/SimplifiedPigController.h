#pragma once

#include "engine/physics/Collision.h"
#include "game/common/Game.h"

namespace Vostrelin {
/// A minimal arcade flight model, steered by the keys, that needs nothing but a body. The game's pig has the full one.
class SimplifiedPigController final : public Component, public CollisionListener {
public:
    void Launch(Vector3 direction, float force);
    void StopFlying();
    /// That of the launch.
    float Speed() const { return _currentSpeed; }
    bool IsFlying() const { return _isFlying; }
    /// The body's height in the world.
    float Altitude() const { return GetNode().Position().y; }
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void ApplyForces() const;
    Quaternion Steered(Quaternion rotation, Vector2 input) const;

    Ref<RigidBody> _rb;
    float _baseSpeed = 20;
    float _liftPower = 5;
    float _controlSensitivity = 2;
    float _maxSpeed = 40;
    float _gravity = 9.81f;
    bool _autoStabilize = true;
    float _stabilizationSpeed = 1;

    bool _isFlying = false;
    float _currentSpeed = 0;
};

} // namespace Vostrelin
