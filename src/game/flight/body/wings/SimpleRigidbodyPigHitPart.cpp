/*
 * Holds the body kinematic and its convex colliders as triggers while the part is attached, and
 * flips both when it breaks off. The kinematic state also tells whether that has happened, so a
 * second hit returns early.
 */
#include "game/flight/body/wings/SimpleRigidbodyPigHitPart.h"

#include "engine/physics/RigidBody.h"
#include "game/flight/body/CrashBreakup.h"

namespace Vostrelin {

REGISTER_COMPONENT(SimpleRigidbodyPigHitPart);

void SimpleRigidbodyPigHitPart::Describe(Fields& f) {
    f("_rigidbody", _rigidbody);
}

void SimpleRigidbodyPigHitPart::OnCreate() {
    // Read before SetPhysicsState, which writes the same setting.
    _attachedInterpolation = _rigidbody->Interpolates();
    SetPhysicsState(true);
}

void SimpleRigidbodyPigHitPart::Hit(Vector3 velocity) {
    if (!GetNode().IsActiveSelf() || !_rigidbody->IsKinematic()) return;
    // Leaves the wing first, so that it flies free of the rig's movement.
    GetNode().SetParent({});
    SetPhysicsState(false);
    _rigidbody->SetVelocity(velocity);
}

void SimpleRigidbodyPigHitPart::SetPhysicsState(bool isKinematic) {
    _rigidbody->SetKinematic(isKinematic);
    _rigidbody->SetInterpolation(_attachedInterpolation || (!isKinematic && CrashBreakup::Enabled()));
    for (Collider* collider : GetNode().GetAllInChildren<Collider>(Search::IncludeInactive))
        if (collider->IsConvex()) collider->SetTrigger(isKinematic);
}

} // namespace Vostrelin
