#pragma once

#include "game/ui/animations/authored/AnimatorAnimation.h"

namespace Vostrelin {

/// Fires one trigger for each direction, and waits for the state of the same name to play out.
class AnimatorByStateNameTriggerWrapper : public AnimatorAnimation {
public:
    Task<> Forward(CancellationToken token) override {
        if (_reference) InstallController();
        return AnimatorExtensions::SetTriggerByStateNameAsync(_reference, _forward, token);
    }

    Task<> Backward(CancellationToken token) override {
        return AnimatorExtensions::SetTriggerByStateNameAsync(_reference, _back, token);
    }

    /// Always towards the forward end: the forward trigger is set, and the state it leads to is shown at its end.
    void Skip(AnimationState) override {
        if (!_reference) return;
        _reference->SetTrigger(_forward);
        ShowCurrentStateEndNextFrame(_reference).Forget();
    }

    void Describe(Fields& f) override {
        AnimatorAnimation::Describe(f);
        DescribeState(f, "_forward", _forward);
        DescribeState(f, "_back", _back);
    }

private:
    std::string _forward;
    std::string _back;
};

using AnimatorOtherByStateNameTriggerWrapper = OtherTarget<AnimatorByStateNameTriggerWrapper, "_animator">;

} // namespace Vostrelin
