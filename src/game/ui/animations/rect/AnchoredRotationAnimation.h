#pragma once

#include "game/ui/animations/rect/RectAnimation.h"

namespace Vostrelin {

/// Turns a rectangle in world space; going backward always ends without roll. Skipping only finishes a running turn.
class AnchoredRotationAnimation : public RectAnimation {
public:
    void Skip(AnimationState) override {
        if (_tween) _tween->Complete();
    }

    void Describe(Fields& f) override {
        RectAnimation::Describe(f);
        f("_forwardRotation", _forwardRotation);
        f("_backwardRotation", _backwardRotation);
        f("_rotateMode", _rotateMode);
    }

private:
    Tween Build(bool forward) override {
        return Tweens::Rotate(_reference->GetNode(), forward ? _forwardRotation : Vector3(_backwardRotation, 0),
                              _duration, _rotateMode);
    }

    Vector3 _forwardRotation{0};
    Vector2 _backwardRotation{0};
    RotateMode _rotateMode = RotateMode::Shortest;
};

} // namespace Vostrelin
