/*
 * Tweens the alpha of a canvas group, from 0 to 1 forward by default and back again. A forward run
 * first makes sure that the initial alpha has been applied, then waits, then plays; a backward run
 * has no such steps here.
 */
#pragma once

#include "engine/ui/CanvasGroup.h"
#include "game/ui/animations/TweenAnimation.h"

namespace Vostrelin {

/// Fades a group between `_startValue` and `_endValue`; only the way forward waits for `_delay`.
class FadeAnimationWrapper : public TweenAnimation<CanvasGroup> {
public:
    Task<> Forward(CancellationToken token) override {
        // The alpha is set before the delay, so the group is already at its start during the wait.
        // The exchange comes first in the test, so the run counts as started even without a group.
        if (!std::exchange(_started, true) && _reference) ApplyInitialValue();
        if (_delay > 0) co_await Delay(_delay, token);
        co_await Play(true, token);
    }

    void Describe(Fields& f) override {
        TweenAnimation::Describe(f);
        f("_startValue", _startValue);
        f("_endValue", _endValue);
        f("_initializeAtStartValue", _initializeAtStartValue);
        f("_delay", _delay);
    }

protected:
    void ApplyInitialValue() override {
        if (_initializeAtStartValue) _reference->SetAlpha(_startValue);
    }

private:
    bool StopsFirst() const override { return true; }

    Tween Build(bool forward) override {
        if (_reference) return Tweens::Fade(*_reference, forward ? _endValue : _startValue, _duration);
        Log::Error("reference on this animation is null");
        return {};
    }

    float _startValue = 0;
    float _endValue = 1;
    bool _initializeAtStartValue = false;
    float _delay = 0;
    bool _started = false;
};

using FadeOtherAnimationWrapper = OtherTarget<FadeAnimationWrapper, "_uiGroup", InitialValue::Applied>;

} // namespace Vostrelin
