#pragma once

#include "game/ui/animations/TweenAnimation.h"

namespace Vostrelin {

/// Moves a node between two local positions. A move cannot be stopped; skipping finishes every tween of the node.
class LocalPositionAnimation : public TweenAnimation<Node> {
public:
    Task<> Stop() override { return {}; }

    void Skip(AnimationState state) override {
        Tweens::Complete(*_reference);
        JumpTo(state);
    }

    void Describe(Fields& f) override {
        TweenAnimation::Describe(f);
        f("_forwardOffset", _forwardOffset);
        f("_backwardOffset", _backwardOffset);
    }

private:
    Tween Build(bool forward) override {
        return Tweens::LocalMove(*_reference, forward ? _forwardOffset : _backwardOffset, _duration);
    }

    Vector3 _forwardOffset{0};
    Vector3 _backwardOffset{0};
};

using LocalPositionOtherAnimation = OtherTarget<LocalPositionAnimation, "_transform">;

} // namespace Vostrelin
