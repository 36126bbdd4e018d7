#pragma once

#include "game/ui/animations/AnimationHandler.h"

namespace Vostrelin {

/// An animation and the way to play it, as one field. Left out of a template, it does nothing.
class AnimationContainer {
public:
    void Initialize(Node& target) const {
        if (_animation) _animation->Initialize(target);
    }

    Task<> PlayAnimation(CancellationToken token) const { return _handler->Handle(_animation, token); }

    void Skip() const {
        if (_animation) _animation->Skip(AnimationState::Forward);
    }

    void Describe(Fields& f) {
        f("_animation", _animation);
        f("_handler", _handler);
    }

private:
    std::shared_ptr<IAnimation> _animation;
    std::shared_ptr<AnimationHandler> _handler = std::make_shared<OnlyForward>();
};

} // namespace Vostrelin
