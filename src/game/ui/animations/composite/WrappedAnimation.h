#pragma once

#include "game/ui/animations/IAnimation.h"

namespace Vostrelin {

/// An animation that changes when another plays, or how long it is waited for.
class WrappedAnimation : public IAnimation {
public:
    void Initialize(Node& target) override { _animation->Initialize(target); }
    void Skip(AnimationState state) override { _animation->Skip(state); }

    void Describe(Fields& f) override {
        f("_animation", _animation);
        f.Require(_animation != nullptr, "_animation is missing");
    }

protected:
    std::shared_ptr<IAnimation> _animation;
};

} // namespace Vostrelin
