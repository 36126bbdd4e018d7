#pragma once

#include "engine/physics/Collision.h"
#include "game/common/Game.h"

namespace Engine {
class Collider;
class RigidBody;
} // namespace Engine

namespace Vostrelin {

class ContentItemPool;

/// One coin of a burst: it pops in, flies as a body, turns solid, and shrinks away.
class ContentItemLauncher final : public Component, public CollisionListener {
public:
    /// The throw its fields give, with a tap of the phone's motor.
    void Launch();
    /// Along `direction`, straight up when that is zero.
    void Launch(Vector3 direction, float force);
    void ApplyLaunch(Vector3 direction, float force);
    /// Kinematic, shrunk to nothing and without its collider, as it waits in the pool.
    void ResetState();
    void PrepareForLaunch() { ResetState(); }
    /// Where the coin goes back at the end of its life; without one it is destroyed then.
    void SetPool(ContentItemPool* pool) { _pool = pool; }

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnCollisionEnter(const Collision& collision) override;
    Task<> DisableTriggerAfterDelayAsync();
    Task<> LifecycleAsync();

    Ref<RigidBody> _body;
    ContentItemPool* _pool = nullptr;
    Ref<Collider> _collider;
    bool _useFixedLaunch = false;
    Vector3 _fixedDirection{0, 1, 0};
    float _fixedForce = 6;
    float _triggerDisableDelay = 0.3f;
    float _minForce = 4;
    float _maxForce = 9;
    float _minLaunchAngle = 50; ///< degrees above the horizontal
    float _maxLaunchAngle = 85;
    float _minSpinSpeed = 200; ///< degrees a second
    float _maxSpinSpeed = 720;
    float _displayScale = 1;
    float _lifetime = 2;
    float _shrinkDuration = 0.35f;

    /// Read as it was made: a coin that starts as a trigger leaves whatever throws it before it turns solid.
    bool _initialColliderIsTrigger = true;
};

} // namespace Vostrelin
