#pragma once

#include "engine/scene/Layers.h"
#include "game/common/Game.h"

namespace Engine {
class Animator;
class Collider;
class RigidBody;
} // namespace Engine

namespace Vostrelin {

class PigMovement;

/// Lets the runner fall limp when it is hit, and stand up where its hips came to rest.
class PigRagdoll final : public Component {
public:
    bool IsRagdolled() const { return _isRagdolled; }
    /// Limp parts and a still body, or the other way round.
    void ToggleRagdoll(bool state);
    /// Throws the parts along the hit, and gets up again after `recoveryDelay`.
    void Die(Vector3 hitDirection);
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    Task<> RecoverAsync(CancellationToken ct);
    void AlignRootToHips();

    Ref<Animator> animator;
    Ref<RigidBody> mainRigidbody;
    Ref<PigMovement> movementScript;
    Ref<Node> hipsBone;
    float recoveryDelay = 3;
    LayerMask groundLayer = LayerMask::Of(Layers::Default);
    float pushForce = 10;

    std::vector<Ref<RigidBody>> _ragdollRigidbodies;
    std::vector<Ref<Collider>> _ragdollColliders;
    bool _isRagdolled = false;
    Vector3 _hipsPosition;
    Quaternion _hipsRotation;
    CancellationSource _recovery;
};

} // namespace Vostrelin
