#pragma once

#include "engine/physics/Collision.h"
#include "engine/scene/Layers.h"
#include "game/common/Game.h"

namespace Engine {
class ParticleSystem;
class RigidBody;
} // namespace Engine

namespace Vostrelin {

/// Speeds up, turns toward its target as fast as it can, and ends on the pig or at the end of its range. Scenery does
/// not stop it.
class HelicopterMissile final : public Component, public TriggerListener {
public:
    using FinishedCallback = std::function<void(HelicopterMissile&)>;

    /// Sets off along `direction`, or the way it faces when that has no length. `onFinished` is told once, when the
    /// flight ends on the pig or at the end of its range.
    void Launch(Vector3 direction, FinishedCallback onFinished, Ref<Node> target);
    /// Ends the flight with its effects; the smoke outlives the missile.
    void Finish(bool puff);
    /// Removes it without any effect, and without telling anyone.
    void DespawnImmediate();
    float MaxDistance() const { return _maxDistance; }
    void Describe(Fields& f) override;

private:
    void FixedUpdate() override;
    void Update() override;
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    Vector3 TurnCommand(float dt);

    float _speed = 70;
    float _startSpeed = 20;
    float _accelerationTime = 0.4f;
    float _maxDistance = 200;
    float _homingDelay = 0.3f;
    float _homingTime = 6;
    float _turnRate = 45;
    float _turnResponse = 1.5f;
    float _aimSmoothing = 3;
    bool _leadTarget = true;
    LayerMask _pigLayers;
    Ref<Node> _spinModel;
    float _spinSpeed = 540;
    Ref<Node> _flame;
    float _flameFlicker = 0.3f;
    Ref<ParticleSystem> _trail;
    Ref<ParticleSystem> _launchPuff;
    Template _endPuff;

    Ref<RigidBody> _rb;
    Vector3 _dir = Axis::Forward;
    float _time = 0;
    float _distance = 0;
    bool _flying = false;
    Vector3 _flameScale = VectorOne;
    FinishedCallback _onFinished;
    Ref<Node> _target;
    Ref<RigidBody> _targetRb;
    Vector3 _angularVelocity = VectorZero; ///< Degrees a second.
    std::optional<Vector3> _aimPoint;      ///< Set at the first homing step.
};

} // namespace Vostrelin
