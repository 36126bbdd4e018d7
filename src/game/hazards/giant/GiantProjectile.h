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
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override { Touch(other, std::nullopt); }
    void Touch(const Collider& other, std::optional<Vector3> normal);

    LayerMask _pigLayer;
    std::vector<Ref<GiantProjectileBehaviour>> _behaviours;
    bool _isDestroyedOnHit = true;
    bool _physicalHit = false; ///< Bounces off the pig and falls.
    float _bounceVelocityScale = 0.4f;
    float _physicalHitLifetime = 3;

    Ref<RigidBody> _rb;
    std::optional<float> _expiresAt; ///< Set by the launch.
    bool _hasHit = false;
};

} // namespace Vostrelin
