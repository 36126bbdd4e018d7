/*
 * Tweens the size delta of a rectangle to a fixed forward or backward size.
 */
#pragma once

#include "game/ui/animations/rect/RectAnimation.h"

namespace Vostrelin {

/// Resizes a rectangle.
class SizeDeltaAnimation : public RectAnimation {
public:
    void Describe(Fields& f) override {
        RectAnimation::Describe(f);
        f("_forwardSize", _forwardSize);
        f("_backwardSize", _backwardSize);
    }

private:
    Tween Build(bool forward) override {
        // The end is an absolute size, not an amount to add. Without a rectangle, an error is
        // logged and an empty tween returned.
        if (_reference) return Tweens::SizeDelta(*_reference, forward ? _forwardSize : _backwardSize, _duration);
        Log::Error("REFERENCE ON OBJECT IS NULL");
        return {};
    }

    Vector2 _forwardSize{0};
    Vector2 _backwardSize{0};
};

using SizeDeltaOtherAnimation = OtherTarget<SizeDeltaAnimation, "_targetRect">;

} // namespace Vostrelin
