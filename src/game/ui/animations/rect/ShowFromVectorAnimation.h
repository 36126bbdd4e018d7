/*
 * Tweens the anchored position to one of two fixed points, with one curve for both directions.
 * Snap puts the rectangle at the hidden point without a tween, on request or as the initial value.
 */
#pragma once

#include "game/ui/animations/rect/RectAnimation.h"

namespace Vostrelin {

/// Moves a rectangle between the anchored positions `_startValue` (hidden) and `_endValue` (shown).
class ShowFromVectorAnimation : public RectAnimation {
public:
    void Snap() { _reference->SetAnchoredPosition(_startValue); }

    void Describe(Fields& f) override {
        RectAnimation::Describe(f);
        f("_startValue", _startValue);
        f("_endValue", _endValue);
        f("_snapOnInitialize", _snapOnInitialize);
        f("_positionCurve", _positionCurve);
    }

protected:
    void ApplyInitialValue() override {
        if (_snapOnInitialize) Snap();
    }

private:
    bool StopsFirst() const override { return true; }

    Tween Build(bool forward) override {
        // Only the end point is given, so a play that turns round halfway starts from the current
        // position and still takes the full `_duration`.
        return Tweens::AnchoredMove(*_reference, forward ? _endValue : _startValue, _duration).SetEase(_positionCurve);
    }

    Vector2 _startValue{0};
    Vector2 _endValue{0};
    bool _snapOnInitialize = false;
    Curve _positionCurve = Curve::Linear();
};

using ShowFromOtherVectorAnimation = OtherTarget<ShowFromVectorAnimation, "_targetRect", InitialValue::Applied>;

} // namespace Vostrelin
