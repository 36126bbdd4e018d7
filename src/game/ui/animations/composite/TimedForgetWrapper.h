#pragma once

#include "game/ui/animations/composite/ForgetWrapper.h"

namespace Vostrelin {

/// Starts its animation and waits a fixed time, however long that is.
class TimedForgetWrapper : public ForgetWrapper {
public:
    void Describe(Fields& f) override {
        ForgetWrapper::Describe(f);
        f("_waitDelay", _waitDelay);
    }

private:
    Task<> Wait(bool, CancellationToken token) const override { return Delay(_waitDelay, token); }

    float _waitDelay = 0;
};

} // namespace Vostrelin
