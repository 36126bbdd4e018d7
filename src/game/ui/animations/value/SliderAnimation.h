#pragma once

#include "engine/ui/controls/Slider.h"
#include "game/ui/animations/TweenAnimation.h"

namespace Vostrelin {
/// Fills a slider to a value at a steady rate. It has no way back and cannot be stopped.
class SliderAnimation : public TweenAnimation<Slider> {
public:
    SliderAnimation() { _duration = 0.5f; }

    void Setup(Ref<Slider> slider) { _reference = std::move(slider); }

    /// Sets the value to fill to; only a forward run fills the slider, otherwise the value waits for the next play.
    Task<> RunAnimation(bool forward, int to, CancellationToken token) {
        _targetValue = static_cast<float>(to);
        if (forward) co_await Forward(token);
    }

    void Initialize(Node&) override {}
    Task<> Backward(CancellationToken) override { return {}; }
    Task<> Stop() override { return {}; }
    /// Finishes the running fill, or fills at once; that fill is kept, so a later skip only finishes it again.
    void Skip(AnimationState) override {
        if (!_tween) _tween = Build(true);
        _tween->Complete();
    }

    void Describe(Fields& f) override {
        TweenAnimation::Describe(f);
        f("_targetValue", _targetValue);
        f.Optional("_targetSlider", _reference);
    }

private:
    Tween Build(bool) override { return Tweens::Slide(*_reference, _targetValue, _duration).SetEase(Ease::Linear); }

    float _targetValue = 0;
};

} // namespace Vostrelin
