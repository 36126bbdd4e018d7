#pragma once

#include "game/flight/body/wings/PigHitPart.h"

namespace Vostrelin {

/// A part that breaks off in one piece: a trigger while it is attached, a solid once it flies free.
class SimpleRigidbodyPigHitPart final : public PigHitPart {
public:
    RigidBody& Rigidbody() const { return *_rigidbody; }

    void Hit(Vector3 velocity) override;
    /// Hanging the part back in its place is left to its wing.
    void ResetPart() override { SetPhysicsState(true); }
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void SetPhysicsState(bool isKinematic);

    Ref<RigidBody> _rigidbody;
    bool _attachedInterpolation = false;
};

} // namespace Vostrelin
