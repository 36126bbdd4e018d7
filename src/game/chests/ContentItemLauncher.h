#pragma once

#include "engine/physics/Collision.h"
#include "game/common/Game.h"

namespace Engine {
class Collider;
class RigidBody;
} // namespace Engine

namespace Vostrelin {

/// One coin of a burst: it pops in, flies as a body, turns solid, and shrinks away.
class ContentItemLauncher final : public Component, public CollisionListener {
public:
    /// Ends when the coin has gone, inactive and ready for another throw.
    Task<> LaunchAsync(Vector3 position, Quaternion rotation);

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnCollisionEnter(const Collision& collision) override;
    Vector3 PickImpulse() const;
    void ResetState();

    Ref<RigidBody> _body;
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
