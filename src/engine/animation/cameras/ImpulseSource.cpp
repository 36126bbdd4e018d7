/*
 * Fires the authored jolt through CameraRig, scaling its direction but not its length in time or
 * its frequency.
 */
#include "engine/animation/cameras/ImpulseSource.h"

namespace Engine {

REGISTER_COMPONENT(ImpulseSource);

// A negative strength swings the opposite way first.
void ImpulseSource::GenerateImpulse(float strength) const {
    CameraRig::Current().AddImpulse({impulse.direction * strength, impulse.seconds, impulse.frequency});
}

void ImpulseSource::Describe(Fields& f) {
    f("direction", impulse.direction);
    f("seconds", impulse.seconds);
    f("frequency", impulse.frequency);
}

} // namespace Engine
