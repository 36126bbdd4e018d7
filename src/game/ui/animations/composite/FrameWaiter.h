#pragma once

#include "game/ui/animations/composite/ForgetWrapper.h"

namespace Vostrelin {

/// Starts its animation and waits a number of frames. It always skips forward.
class FrameWaiter : public ForgetWrapper {
public:
    void Skip(AnimationState) override { _animation->Skip(AnimationState::Forward); }

    void Describe(Fields& f) override {
        ForgetWrapper::Describe(f);
        f("_waitFrames", _waitFrames);
    }

private:
    Task<> Wait(bool, CancellationToken token) const override { return DelayFrames(_waitFrames, token); }

    int _waitFrames = 0;
};

} // namespace Vostrelin
