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

    /// Always to the forward end.
    void Skip(AnimationState) override {
        if (!_reference) return;
        InstallController();
        _reference->Play(_forward, 1);
        _reference->Evaluate(0);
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
