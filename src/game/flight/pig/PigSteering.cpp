/*
 * Takes one stick reading per step, from the source first, then the held joystick, then the keys,
 * and times the steering. BeginFlight clears the tallies that HandleControls builds up and
 * UsageSeconds reads.
 */
#include "game/flight/pig/PigSteering.h"

#include "engine/platform/Input.h"
#include "game/ui/widgets/MobileJoystick.h"

namespace Vostrelin {

const std::shared_ptr<IPigInputSource>& NoInput::Instance() {
    static const std::shared_ptr<IPigInputSource> instance = std::make_shared<NoInput>();
    return instance;
}

void PigSteering::BeginFlight() {
    _stick = {0, 0};
    _usageSeconds = _maxDeflection = 0;
}

void PigSteering::HandleControls(float dt) {
    bool steers = true;
    if (_source) {
        _stick = _source->Read();
        steers = _source->Active();
    } else if (_joystick && _joystick->IsActive()) {
        _stick = _joystick->Direction();
    } else {
        _stick = Input::Axes();
        // Squared length, so keys count as steering beyond a deflection of 0.01.
        steers = SqrLength(_stick) > 0.0001f;
    }
    if (steers) _usageSeconds += dt;
    _maxDeflection = std::max(_maxDeflection, Length(_stick));
}

void PigSteering::ResetJoystick() const {
    if (_joystick) _joystick->ResetJoystick();
}

float PigSteering::UsageSeconds() const {
    constexpr float RestingDeflection = 0.03f;
    // Once the largest deflection passes the limit, time collected before that counts too.
    return _maxDeflection > RestingDeflection ? _usageSeconds : 0;
}

} // namespace Vostrelin
