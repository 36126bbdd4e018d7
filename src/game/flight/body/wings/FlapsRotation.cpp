/*
 * Blends all flap parts between a least and a greatest local pose. SetInput only stores the
 * target; Update eases the blend toward it each frame.
 */
#include "game/flight/body/wings/FlapsRotation.h"

namespace Vostrelin {

REGISTER_COMPONENT(FlapsRotation);

void FlapsRotation::Describe(Fields& f) {
    f("_useInput", _useInput);
    f("_flapParts", _flapParts);
    f("_minEulers", _minEulers);
    f("_minPosition", _minPosition);
    f("_maxEulers", _maxEulers);
    f("_maxPosition", _maxPosition);
    f("_smoothTime", _smoothTime);
}

void FlapsRotation::SetInput(float joystickY) {
    // Maps -1..1 onto 0..1: a centred stick gives 0.5, halfway between the poses, and -0.5 gives
    // 0.25.
    if (_useInput) _targetT = joystickY * 0.5f + 0.5f;
}

void FlapsRotation::Update() {
    if (!_useInput) return;
    _currentT = SmoothDamp(_currentT, _targetT, _velocity, _smoothTime, Time::DeltaTime());
    for (const auto& part : _flapParts) {
        if (!part) continue;
        part->SetLocalEulerAngles(Lerp(_minEulers, _maxEulers, _currentT));
        part->SetLocalPosition(Lerp(_minPosition, _maxPosition, _currentT));
    }
}

} // namespace Vostrelin
