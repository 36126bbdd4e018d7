#pragma once

#include "engine/physics/Collision.h"
#include "game/common/Game.h"

namespace Vostrelin {

class SkinReferences;

/// A pig as a cannonball: it flies nose first along its arc and sticks where it lands.
class CannonProjectile final : public Component, public CollisionListener {
public:
    Event<CannonProjectile&> OnHit;
    /// It has flown for its lifetime, and is left where it is.
    Event<CannonProjectile&> OnExpired;

    void Stage();
    void Launch(Vector3 direction, float speed, float gravityScale, float lifetime);
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    Ref<RigidBody> _rb;
    Ref<SkinReferences> _skinReferences;
    float _gravityScale = 1;
    float _timeLeft = 0;
    bool _launched = false;
};

} // namespace Vostrelin
