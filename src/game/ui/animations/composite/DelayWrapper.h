/*
 * Puts a separate wait in front of another animation's forward play, backward play and stop.
 * Cancelling during a play's wait throws out of `Delay`, so the wrapped play does not start.
 */
#pragma once

#include "game/ui/animations/composite/WrappedAnimation.h"

namespace Vostrelin {

/// Waits before each play and before stopping, but not before skipping.
class DelayWrapper : public WrappedAnimation {
public:
    Task<> Forward(CancellationToken token) override {
        co_await Delay(_forwardDelay, token);
        co_await _animation->Forward(token);
    }

    Task<> Stop() override {
        // No token reaches this wait. With `_stopDelay` at 0.5, a running animation plays on for
        // half a second before it is stopped.
        co_await Delay(_stopDelay);
        co_await _animation->Stop();
    }

    Task<> Backward(CancellationToken token) override {
        co_await Delay(_backwardDelay, token);
        co_await _animation->Backward(token);
    }

    void Describe(Fields& f) override {
        WrappedAnimation::Describe(f);
        f("_forwardDelay", _forwardDelay);
        f("_stopDelay", _stopDelay);
        f("_backwardDelay", _backwardDelay);
    }

private:
    float _forwardDelay = 0;
    float _stopDelay = 0;
    float _backwardDelay = 0;
};

} // namespace Vostrelin
