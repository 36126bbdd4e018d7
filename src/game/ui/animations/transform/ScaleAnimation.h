/*
 * Tweens the local scale of a node to a forward or backward value, each way with its own curve.
 * With the default values, forward grows the node to full size and backward shrinks it to nothing.
 */
#pragma once

#include "game/ui/animations/TweenAnimation.h"

namespace Vostrelin {

/// Scales a node.
class ScaleAnimation : public TweenAnimation<Node> {
public:
    void Describe(Fields& f) override {
        TweenAnimation::Describe(f);
        f("_forwardScale", _forwardScale);
        f("_forwardAnimationCurve", _forwardAnimationCurve);
        f("_backwardScale", _backwardScale);
        f("_backwardAnimationCurve", _backwardAnimationCurve);
        f("_initializeAtBackwardScale", _initializeAtBackwardScale);
    }

protected:
    void ApplyInitialValue() override {
        // The backward scale serves as the hidden state, so a first forward play has something to
        // grow from. Without the flag, the node keeps its scale here.
        if (_initializeAtBackwardScale) _reference->SetLocalScale(_backwardScale);
    }

private:
    bool StopsFirst() const override { return true; }

    Tween Build(bool forward) override {
        // The tween starts from the current scale, so a reversed play does not jump.
        return Tweens::Scale(*_reference, forward ? _forwardScale : _backwardScale, _duration)
            .SetEase(forward ? _forwardAnimationCurve : _backwardAnimationCurve);
    }

    Vector3 _forwardScale{1};
    Vector3 _backwardScale{0};
    Curve _forwardAnimationCurve = Curve::Linear();
    Curve _backwardAnimationCurve = Curve::Linear();
    bool _initializeAtBackwardScale = false;
};

using ScaleOtherAnimation = OtherTarget<ScaleAnimation, "_transform", InitialValue::Applied>;

} // namespace Vostrelin
