#pragma once

#include "game/ui/animations/composite/WrappedAnimation.h"

namespace Vostrelin {

/// Starts its animation and does not wait for it.
class ForgetWrapper : public WrappedAnimation {
public:
    Task<> Forward(CancellationToken token) override {
        _animation->Forward(token).Forget();
        return Wait(true, token);
    }

    Task<> Stop() override {
        _animation->Stop().Forget();
        return {};
    }

    Task<> Backward(CancellationToken token) override {
        _animation->Backward(token).Forget();
        return Wait(false, token);
    }

private:
    /// What the caller waits for in place of the play.
    virtual Task<> Wait(bool /*forward*/, CancellationToken) const { return {}; }
};

} // namespace Vostrelin
