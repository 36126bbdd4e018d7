/*
 * Casts a ray along the body's velocity at intervals, from StartDetection until StopDetection or
 * until the ray meets a collider whose node has a DestroyableObject.
 */
#include "game/flight/body/PigDestroyableDetection.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/hazards/destruction/DestroyableObject.h"

namespace Vostrelin {

REGISTER_COMPONENT(PigDestroyableDetection);

void PigDestroyableDetection::Describe(Fields& f) {
    f("_rb", _rb);
    f("_rayDistance", _rayDistance);
    f("_checkInterval", _checkInterval);
    f("_destroyableLayer", _destroyableLayer);
}

void PigDestroyableDetection::StartDetection() {
    _isActive = true;
    ProbeLoop().Forget();
}

Task<> PigDestroyableDetection::ProbeLoop() {
    // StopDetection takes effect here, at the next wake-up, so up to _checkInterval later.
    while (_isActive && !IsDestroyableAhead())
        co_await Delay(_checkInterval, DestroyToken());
    _isActive = false;
}

bool PigDestroyableDetection::IsDestroyableAhead() const {
    const Vector3 direction = Normalized(_rb->Velocity());
    // A body at rest gives no direction to probe; that counts as nothing ahead, and the loop keeps
    // waiting.
    if (direction == VectorZero) return false;
    const auto hit = Physics::Raycast(GetNode().Position(), direction, _rayDistance, {_destroyableLayer});
    return hit && hit->collider->GetNode().Get<DestroyableObject>();
}

} // namespace Vostrelin
