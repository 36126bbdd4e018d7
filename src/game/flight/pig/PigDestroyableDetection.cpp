/*
 * Casts a ray along the pig's velocity at fixed intervals until it meets a destroyable object. The
 * active flag is both the loop's condition and the result: Probe clears it on a find, just as
 * StopDetection does.
 */
#include "game/flight/pig/PigDestroyableDetection.h"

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
    // The destroy token is handed to the loop's source, so that its wait ends with the component.
    DetectAsync(_loop.Restart(DestroyToken())).Forget();
}

Task<> PigDestroyableDetection::DetectAsync(CancellationToken ct) {
    while (_isActive) {
        Probe();
        co_await Delay(_checkInterval, ct);
    }
}

void PigDestroyableDetection::Probe() {
    if (!_rb) return;
    const Vector3 direction = Normalized(_rb->Velocity());
    if (direction == VectorZero) return; // at rest, or too slow to have a heading
    const std::optional<RaycastHit> hit =
        Physics::Raycast(GetNode().Position(), direction, _rayDistance, {.layers = _destroyableLayer});
    // Only the reported hit is examined: a collider whose own node lacks the component leaves the
    // search running.
    if (hit && hit->collider->GetNode().Get<DestroyableObject>()) _isActive = false;
}

} // namespace Vostrelin
