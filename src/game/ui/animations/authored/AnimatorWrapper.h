/*
 * Plays an animator's states by name, rebinding the animator before a state starts so that nothing
 * carries over from the last play. Forward can first hold the animator still for a while; a skip
 * starts the state and moves it to its end one frame later.
 */
#pragma once

#include "game/ui/animations/authored/AnimatorAnimation.h"

namespace Vostrelin {

/// Plays one animator state for each direction, and waits `_duration` beyond its end.
class AnimatorWrapper : public AnimatorAnimation {
public:
    Task<> Forward(CancellationToken token) override {
        Restart();
        if (_delay > 0) {
            _reference->speed = 0;
            // Leaving the block, even by a cancelled `Delay`, sets the speed back to 1; otherwise
            // the animator would stay frozen. The animator may be destroyed during the wait, hence
            // the check.
            const ScopeExit thaw([this] {
                if (_reference) _reference->speed = 1;
            });
            co_await Delay(_delay, token);
        }
        co_await AnimatorExtensions::PlayAsync(_reference, _forwardState, _duration, token);
    }

    Task<> Backward(CancellationToken token) override {
        if (_reference) Restart();
        return AnimatorExtensions::PlayAsync(_reference, _backState, _duration, token);
    }

    void Skip(AnimationState state) override {
        const std::string& name = state == AnimationState::Forward ? _forwardState : _backState;
        // An empty state name leaves the animator as it is, without even a rebind.
        if (!_reference || state == AnimationState::Stop || name.empty()) return;
        Restart();
        _reference->Play(name);
        ShowCurrentStateEndNextFrame(_reference).Forget();
    }

    void Describe(Fields& f) override {
        AnimatorAnimation::Describe(f);
        DescribeState(f, "_forwardState", _forwardState);
        DescribeState(f, "_backState", _backState);
        f("_delay", _delay);
    }

private:
    void Restart() const {
        // The controller goes in first, so that the rebind works on the one about to play.
        InstallController();
        _reference->Rebind();
    }

    std::string _forwardState;
    std::string _backState;
    float _delay = 0; ///< Seconds for which the animator stands still before the forward state.
};

using AnimatorOtherWrapper = OtherTarget<AnimatorWrapper, "_animator">;

} // namespace Vostrelin
