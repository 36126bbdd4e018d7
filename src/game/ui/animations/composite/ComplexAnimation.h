/*
 * Runs a list of animations as one, awaiting each step before starting the next. Steps A, B, C
 * play backward as C, B, A, while stopping and skipping keep the list's order.
 */
#pragma once

#include "game/common/Collections.h"
#include "game/ui/animations/IAnimation.h"

namespace Vostrelin {

/// Plays its animations one after another; backward, in reverse order.
class ComplexAnimation : public IAnimation {
public:
    void Initialize(Node& target) override {
        for (const auto& animation : _animations)
            animation->Initialize(target);
    }

    Task<> Forward(CancellationToken token) override {
        // A tween cancelled midway ends normally, so the loop goes on until a later step throws on
        // the cancelled token; an `ActivateObject` in between still acts.
        for (const auto& animation : _animations)
            co_await animation->Forward(token);
    }

    Task<> Stop() override {
        for (const auto& animation : _animations)
            co_await animation->Stop();
    }

    Task<> Backward(CancellationToken token) override {
        for (auto animation = _animations.rbegin(); animation != _animations.rend(); ++animation)
            co_await (*animation)->Backward(token);
    }

    void Skip(AnimationState state) override {
        for (const auto& animation : _animations)
            animation->Skip(state);
    }

    void Describe(Fields& f) override {
        f("_animations", _animations);
        // The loops above call every entry unchecked and rely on this.
        f.Require(!Contains(_animations, nullptr), "an animation is null");
    }

protected:
    std::vector<std::shared_ptr<IAnimation>> _animations;
};

} // namespace Vostrelin
