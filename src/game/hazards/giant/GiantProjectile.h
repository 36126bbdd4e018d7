#pragma once

#include "engine/physics/Collision.h"
#include "engine/scene/Layers.h"
#include "game/hazards/BossPart.h"
#include "game/hazards/giant/GiantProjectileBehaviour.h"

namespace Engine {
class RigidBody;
}

namespace Vostrelin {

class PigController;

/// What a giant throws. It rides in the hand until it is launched, and only reports what it touches.
class GiantProjectile final : public Component, public BossPart, public CollisionListener, public TriggerListener {
public:
    /// Raised once.
    Event<PigController&> OnHitPig;
    /// Raised when the lifetime ends.
    Event<> OnMissed;

    void Launch(Vector3 targetPosition, Vector3 rotationOffset, float speed, float maxLifetime = 5);
    /// A touch of `other`, with the contact's normal when there is one.
    void Touch(const Collider& other, std::optional<Vector3> normal);
    static bool IsInLayerMask(int layer, LayerMask mask) { return mask.Contains(layer); }
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override { Touch(other, std::nullopt); }

    LayerMask _pigLayer;
    std::vector<Ref<GiantProjectileBehaviour>> _behaviours;
    bool _isDestroyedOnHit = true;
    bool _physicalHit = false; ///< Bounces off the pig and falls.
    float _bounceVelocityScale = 0.4f;
    float _physicalHitLifetime = 3;

    Ref<RigidBody> _rb;
    bool _launched = false;
    bool _hasHit = false;
    float _launchTime = 0;
    float _lifetime = 0;
};

/// Hands the touches of a projectile's collider on a child, whose body sits on a child as well, to the projectile.
class GiantProjectileColliderProxy final : public Component, public CollisionListener, public TriggerListener {
public:
    void Init(GiantProjectile& owner) { _owner = owner; }

private:
    // Without the normal: a child's contact is not the projectile's to bounce about.
    void OnCollisionEnter(const Collision& collision) override {
        if (_owner) _owner->Touch(*collision.collider, std::nullopt);
    }
    void OnTriggerEnter(Collider& other) override {
        if (_owner) _owner->Touch(other, std::nullopt);
    }

    Ref<GiantProjectile> _owner;
};

} // namespace Vostrelin
