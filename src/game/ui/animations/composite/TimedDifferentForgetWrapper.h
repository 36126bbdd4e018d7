#pragma once

#include "game/ui/animations/composite/ForgetWrapper.h"

namespace Vostrelin {

/// Starts its animation and waits a fixed time for each direction.
class TimedDifferentForgetWrapper : public ForgetWrapper {
public:
    void Describe(Fields& f) override {
        ForgetWrapper::Describe(f);
        f("_waitDelayForward", _waitDelayForward);
        f("_waitDelayBackward", _waitDelayBackward);
    }

private:
    Task<> Wait(bool forward, CancellationToken token) const override {
        return Delay(forward ? _waitDelayForward : _waitDelayBackward, token);
    }

    float _waitDelayForward = 0;
    float _waitDelayBackward = 0;
};

} // namespace Vostrelin
