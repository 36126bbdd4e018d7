/*
 * Works out anchored positions as a direction times a distance and tweens between them: with a
 * side of (0, -1) and a distance of 300, the rectangle goes to (0, -300). The shown end is fixed
 * by the fields, while the hidden end comes from a virtual method that a subclass can replace.
 */
#pragma once

#include "game/ui/animations/rect/RectAnimation.h"

namespace Vostrelin {

/// Slides a rectangle along `_slideSide`, between the distances `_startValue` (hidden) and `_endValue` (shown).
class SlideAnimation : public RectAnimation {
public:
    void Snap() { _reference->SetAnchoredPosition(HiddenPosition()); }

    void Skip(AnimationState state) override {
        // A running tween is finished toward its own end, whatever state is asked for; the state
        // counts only when nothing runs.
        if (_tween) return _tween->Complete();
        if (state != AnimationState::Stop)
            _reference->SetAnchoredPosition(_slideSide * (state == AnimationState::Forward ? _endValue : _startValue));
    }

    void Describe(Fields& f) override {
        RectAnimation::Describe(f);
        f("_slideSide", _slideSide);
        f("_startValue", _startValue);
        f("_endValue", _endValue);
        f("_snapOnInitialize", _snapOnInitialize);
        f("_positionCurve", _positionCurve);
        f("_useEaseInstead", _useEaseInstead);
        f("_targetEase", _targetEase);
    }

protected:
    // Snap and the backward tween both read this at the time of the call, so an override may
    // depend on current sizes.
    virtual Vector2 HiddenPosition() const { return _slideSide * _startValue; }

    void ApplyInitialValue() override {
        if (_snapOnInitialize) Snap();
    }

    Vector2 _slideSide{0};
    float _endValue = 0;

private:
    bool StopsFirst() const override { return true; }

    Tween Build(bool forward) override {
        const Tween tween =
            Tweens::AnchoredMove(*_reference, forward ? _slideSide * _endValue : HiddenPosition(), _duration);
        return _useEaseInstead ? tween.SetEase(_targetEase) : tween.SetEase(_positionCurve);
    }

    float _startValue = 0;
    bool _snapOnInitialize = false;
    Curve _positionCurve = Curve::Linear();
    bool _useEaseInstead = false;
    Ease _targetEase = Ease::OutQuad;
};

} // namespace Vostrelin
