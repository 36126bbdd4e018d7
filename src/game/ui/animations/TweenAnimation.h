#pragma once

#include "engine/animation/UiTweens.h"
#include "game/ui/animations/ComponentAnimation.h"
#include "game/ui/animations/OtherTarget.h"

namespace Vostrelin {

/// An animation that plays one tween in each direction.
template <class T>
class TweenAnimation : public ComponentAnimation<T> {
public:
    Task<> Forward(CancellationToken token) override { return Play(true, token); }
    Task<> Backward(CancellationToken token) override { return Play(false, token); }

    Task<> Stop() override {
        if (_tween) _tween->Kill();
        return {};
    }

    /// A running play is completed, whatever its direction.
    void Skip(AnimationState state) override { _tween ? _tween->Complete() : JumpTo(state); }

protected:
    /// Starts the tween from the present value to one end.
    virtual Tween Build(bool forward) = 0;
    /// Whether a play ends the one before it, rather than running beside it.
    virtual bool StopsFirst() const { return false; }

    virtual Task<> Play(bool forward, CancellationToken token) {
        if (StopsFirst()) co_await Stop();
        token.ThrowIfCancelled(); // Before building: the view's destruction may be what cancelled it.
        _tween = Build(forward).SetUnscaled();
        co_await _tween->Await(token);
        _tween.reset();
    }

    void JumpTo(AnimationState state) {
        if (state != AnimationState::Stop) Build(state == AnimationState::Forward).Complete();
    }

    std::optional<Tween> _tween; ///< Set while a play runs.
};

} // namespace Vostrelin
