#pragma once

#include "engine/physics/RigidBody.h"
#include "game/common/Game.h"

namespace Vostrelin::RigidbodyExtensions {

/// Stops a body that is there and moves by physics.
inline void ResetVelocity(Ref<RigidBody> body) {
    if (!body || body->IsKinematic()) return;
    body->SetVelocity(VectorZero);
    body->SetAngularVelocity(VectorZero);
}

} // namespace Vostrelin::RigidbodyExtensions
