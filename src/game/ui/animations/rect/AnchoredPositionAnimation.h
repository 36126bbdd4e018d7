/*
 * Builds one tween for each play, towards the position of the chosen direction and eased by that
 * direction's curve.
 */
#pragma once

#include "game/ui/animations/rect/RectAnimation.h"

namespace Vostrelin {

/// Moves a rectangle to one anchored position for each direction. Skipping only finishes a running move.
class AnchoredPositionAnimation : public RectAnimation {
public:
    // The requested end is ignored: a forward move completes at `_forwardPosition` even when asked
    // to skip backward, and an idle rectangle stays where it is.
    void Skip(AnimationState) override {
        if (_tween) _tween->Complete();
    }

    void Describe(Fields& f) override {
        RectAnimation::Describe(f);
        f("_forwardPosition", _forwardPosition);
        f("_forwardAnimationCurve", _forwardAnimationCurve);
        f("_backwardPosition", _backwardPosition);
        f("_backwardAnimationCurve", _backwardAnimationCurve);
    }

private:
    Tween Build(bool forward) override {
        // The duration is fixed, whatever the distance: from (40, 0) to (100, 0) the rectangle
        // covers 60 units in the time that a full 100 would take.
        return Tweens::AnchoredMove(*_reference, forward ? _forwardPosition : _backwardPosition, _duration)
            .SetEase(forward ? _forwardAnimationCurve : _backwardAnimationCurve);
    }

    Vector2 _forwardPosition{0};
    Vector2 _backwardPosition{0};
    Curve _forwardAnimationCurve = Curve::Linear();
    Curve _backwardAnimationCurve = Curve::Linear();
};

using AnchoredOtherPositionAnimation = OtherTarget<AnchoredPositionAnimation, "_targetRect">;

} // namespace Vostrelin
