#pragma once

#include "engine/animation/Animator.h"
#include "game/common/scene/AnimatorExtensions.h"
#include "game/ui/animations/ComponentAnimation.h"
#include "game/ui/animations/OtherTarget.h"

namespace Vostrelin {

/// An animation played by the first animator on or under the target. Its plays cannot be stopped.
class AnimatorAnimation : public ComponentAnimation<Animator> {
public:
    Task<> Stop() override { return {}; }

    void Describe(Fields& f) override {
        ComponentAnimation::Describe(f);
        f.Optional("_animatorController", _animatorController);
    }

protected:
    /// Without a controller of its own, the animation uses the animator's.
    void InstallController() const {
        if (_animatorController) _reference->SetController(_animatorController);
    }

    /// One frame on, whatever state the animator has then reached is shown at its end: a skip that sets the animator
    /// going lets its own rules pick the state first.
    static Task<> ShowCurrentStateEndNextFrame(Ref<Animator> animator) {
        co_await NextFrame();
        if (!animator) co_return;
        animator->Play(animator->CurrentState().name, 1);
        animator->Evaluate(0);
    }

    /// A wait for a state that does not exist would never end, so the template is refused.
    void DescribeState(Fields& f, std::string_view field, std::string& state) const {
        f(field, state);
        f.Require(state.empty() || !_animatorController || _animatorController->FindState(state),
                  fmt::format("the controller has no state \"{}\"", state));
    }

private:
    Animator* Find(Node& target) const override { return target.GetInChildren<Animator>(Search::IncludeInactive); }

    Asset<AnimatorController> _animatorController;
};

} // namespace Vostrelin
