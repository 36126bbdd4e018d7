#pragma once

#include "game/ui/animations/TweenAnimation.h"

namespace Vostrelin {

/// An animation that hops to its end, in its own way for each direction.
template <class T>
class JumpAnimation : public TweenAnimation<T> {
public:
    /// A running jump is left running.
    void Skip(AnimationState state) override { this->JumpTo(state); }

    void Describe(Fields& f) override {
        TweenAnimation<T>::Describe(f);
        f("_jumpPowerForward", _forwardHops.height);
        f("_numberOfJumpsForward", _forwardHops.count);
        f("_forwardAnimationCurve", _forwardHops.curve);
        f("_jumpPowerBackward", _backwardHops.height);
        f("_numberOfJumpsBackward", _backwardHops.count);
        f("_backwardAnimationCurve", _backwardHops.curve);
    }

protected:
    virtual Tween BuildJump(bool forward, float height, int count) = 0;

private:
    struct Hops {
        float height = 0;
        int count = 1;
        Curve curve = Curve::Linear();
    };

    Tween Build(bool forward) override {
        const Hops& hops = forward ? _forwardHops : _backwardHops;
        return BuildJump(forward, hops.height, hops.count).SetEase(hops.curve);
    }

    Hops _forwardHops, _backwardHops;
};

} // namespace Vostrelin
