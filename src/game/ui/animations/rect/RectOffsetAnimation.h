/*
 * Drives the minimum and maximum offsets of a rectangle as one four-part value, so a single tween
 * moves all the edges together. Build and Skip take their end values from the same helper, which
 * keeps a skipped run and a finished run at the same place.
 */
#pragma once

#include "game/ui/animations/rect/RectAnimation.h"

namespace Vostrelin {

/// Moves a rectangle's four edges, in real time.
class RectOffsetAnimation : public RectAnimation {
public:
    void Skip(AnimationState state) override {
        // The stop comes before the write, since a tween still running would put its own offsets
        // over the new ones.
        Stop().Forget();
        // Any state but Forward, Stop included, gives the backward pair.
        SetOffsets(*_reference, Offsets(state == AnimationState::Forward));
    }

    void Describe(Fields& f) override {
        RectAnimation::Describe(f);
        f("_forwardOffsetMin", _forwardOffsetMin);
        f("_forwardOffsetMax", _forwardOffsetMax);
        f("_forwardCurve", _forwardCurve);
        f("_backwardOffsetMin", _backwardOffsetMin);
        f("_backwardOffsetMax", _backwardOffsetMax);
        f("_backwardCurve", _backwardCurve);
    }

private:
    static void SetOffsets(UiRect& rect, Vector4 offsets) {
        rect.SetOffsets({offsets.x, offsets.y}, {offsets.z, offsets.w});
    }

    Vector4 Offsets(bool forward) const {
        return forward ? Vector4(_forwardOffsetMin, _forwardOffsetMax)
                       : Vector4(_backwardOffsetMin, _backwardOffsetMax);
    }

    bool StopsFirst() const override { return true; }

    Tween Build(bool forward) override {
        UiRect& rect = *_reference;
        // The getter holds the rectangle by plain reference, so the tween must not outlive it; the
        // link below ties the two.
        const auto get = [&rect] { return Vector4(rect.OffsetMin(), rect.OffsetMax()); };
        return Tweens::To(get, std::bind_front(SetOffsets, std::ref(rect)), Offsets(forward), _duration)
            .SetEase(forward ? _forwardCurve : _backwardCurve)
            .SetUnscaled()
            .SetLink(rect);
    }

    Vector2 _forwardOffsetMin{0}, _forwardOffsetMax{0};
    Vector2 _backwardOffsetMin{0}, _backwardOffsetMax{0};
    Curve _forwardCurve = Curve::Linear();
    Curve _backwardCurve = Curve::Linear();
};

using RectOffsetOtherAnimation = OtherTarget<RectOffsetAnimation, "_transform">;

} // namespace Vostrelin
