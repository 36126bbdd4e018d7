#include "game/hazards/destruction/DestroyableCameraPoint.h"

#include "engine/animation/cameras/VirtualCamera.h"
#include "engine/async/Waits.h"

namespace Vostrelin {

REGISTER_COMPONENT(DestroyableCameraPoint);

void DestroyableCameraPoint::Describe(Fields& f) {
    f.Optional("_virtualCamera", _virtualCamera);
    f.Optional("_holdDuration", _holdDuration);
}

void DestroyableCameraPoint::OnCreate() {
    if (_virtualCamera) _virtualCamera->priority = InactivePriority;
}

void DestroyableCameraPoint::TriggerImpact() {
    if (!_virtualCamera) return;
    ImpactSequence().Forget();
}

Task<> DestroyableCameraPoint::ImpactSequence() {
    _virtualCamera->priority = ImpactPriority;
    // A point destroyed during the hold leaves its camera as it is: whoever destroyed it owns what comes next.
    if ((co_await Delay(_holdDuration, DestroyToken()).Settled()).Failed() || IsDestroyed()) co_return;
    if (_virtualCamera) _virtualCamera->priority = InactivePriority;
}

} // namespace Vostrelin
