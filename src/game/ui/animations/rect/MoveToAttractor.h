#pragma once

#include "game/ui/animations/rect/RectAnimation.h"

namespace Vostrelin {

/// Moves a rectangle, in either direction, to the anchored position that another has when the play starts.
class MoveToAttractor : public RectAnimation {
public:
    void Describe(Fields& f) override {
        RectAnimation::Describe(f);
        f("_attractor", _attractor);
        f("_forwardAnimationCurve", _forwardAnimationCurve);
        f("_backwardAnimationCurve", _backwardAnimationCurve);
    }

private:
    Tween Build(bool forward) override {
        return Tweens::AnchoredMove(*_reference, _attractor->AnchoredPosition(), _duration)
            .SetEase(forward ? _forwardAnimationCurve : _backwardAnimationCurve);
    }

    Ref<UiRect> _attractor;
    Curve _forwardAnimationCurve = Curve::Linear();
    Curve _backwardAnimationCurve = Curve::Linear();
};

} // namespace Vostrelin
