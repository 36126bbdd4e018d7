/*
 * Moves the node along the up axis on a sine wave about its starting position, with one blend
 * value easing both height and pace.
 */
#include "game/shop/showcase/GoatBob.h"

namespace Vostrelin {

REGISTER_COMPONENT(GoatBob);

void GoatBob::Describe(Fields& f) {
    f("_amplitude", _amplitude);
    f("_frequency", _frequency);
    f("_nitroAmplitudeMultiplier", _nitroAmplitudeMultiplier);
    f("_nitroFrequencyMultiplier", _nitroFrequencyMultiplier);
    f("_blendSpeed", _blendSpeed);
}

void GoatBob::Update() {
    const float dt = Time::DeltaTime();
    _current = MoveTowards(_current, _target, _blendSpeed * dt);
    const float t = Clamp01(_current);
    const float f = _frequency, a = _amplitude;
    // Summed frame by frame, so a changing frequency alters the pace without making the model
    // jump.
    _phase += dt * (f + (f * _nitroFrequencyMultiplier - f) * t);
    // At full blend the defaults swing 0.25 * 4 = 1 unit each way.
    const float offset = (a + (a * _nitroAmplitudeMultiplier - a) * t) * std::sin(2 * Pi * _phase);
    GetNode().SetLocalPosition(_origin + Axis::Up * offset);
}

} // namespace Vostrelin
