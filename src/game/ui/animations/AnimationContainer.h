#pragma once

#include "game/ui/animations/AnimationHandler.h"

namespace Vostrelin {

/// An animation and the way to play it, as one field of a template: `{"_animation": ..., "_handler": {"type": ...}}`.
class AnimationContainer {
public:
    /// Once, before the first play.
    void Initialize(Node& target) { _animation->Initialize(target); }
    Task<> PlayAnimation(CancellationToken token) const { return _handler->Handle(_animation, token); }
    /// To the forward end, whatever the handler would have played.
    void Skip() { _animation->Skip(AnimationState::Forward); }

    void Describe(Fields& f) {
        f("_animation", _animation);
        f("_handler", _handler);
        f.Require(_animation && _handler, "an animation and its handler are both needed");
    }

private:
    std::shared_ptr<IAnimation> _animation;
    std::shared_ptr<AnimationHandler> _handler;
};

} // namespace Vostrelin
