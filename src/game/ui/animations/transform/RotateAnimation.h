/*
 * Turns a node to a forward or backward set of angles, in local or world space, each way with its
 * own curve. Normal plays add the relative and loop settings to a basic turn, while a skip with
 * nothing running completes the basic turn alone. Stopping can also force a fixed resting angle.
 */
#pragma once

#include "game/ui/animations/TweenAnimation.h"

namespace Vostrelin {

/// Turns a node, once or in loops. With `_useFinalRotate`, every stop puts it at `_finalRotate`, and so does the start
/// of every play.
class RotateAnimation : public TweenAnimation<Node> {
public:
    Task<> Stop() override {
        // The tween is stopped before the final angles are set, or it could turn the node away
        // from them again.
        TweenAnimation::Stop().Forget();
        // The node is checked because a stop may come before there is one.
        if (_useFinalRotate && _reference)
            _isLocalRotation ? _reference->SetLocalEulerAngles(_finalRotate) : _reference->SetEulerAngles(_finalRotate);
        return {};
    }

    void Skip(AnimationState state) override {
        if (_tween) return _tween->Complete();
        // A single turn is used because one that loops without end has no last pose to jump to.
        if (state != AnimationState::Stop) TurnOnce(state == AnimationState::Forward).Complete();
    }

    void Describe(Fields& f) override {
        TweenAnimation::Describe(f);
        f("_isLocalRotation", _isLocalRotation);
        f("_useFinalRotate", _useFinalRotate);
        f("_finalRotate", _finalRotate);
        f("_loopCount", _loopCount);
        f("_rotateMode", _rotateMode);
        f("_relative", _relative);
        f("_forwardRotate", _forwardRotate);
        f("_forwardAnimationCurve", _forwardAnimationCurve);
        f("_backwardRotate", _backwardRotate);
        f("_backwardAnimationCurve", _backwardAnimationCurve);
    }

private:
    bool StopsFirst() const override { return true; }
    // With `_relative`, the angles are added to the current ones: from 30, a single turn of 90
    // ends at 120.
    Tween Build(bool forward) override { return TurnOnce(forward).SetRelative(_relative).SetLoops(_loopCount); }

    Tween TurnOnce(bool forward) const {
        const Vector3 end = forward ? _forwardRotate : _backwardRotate;
        // The flag that picks the space here also picks it in Stop, so `_finalRotate` must be
        // given in the same space as the turn.
        const Tween tween = _isLocalRotation ? Tweens::LocalRotate(*_reference, end, _duration, _rotateMode)
                                             : Tweens::Rotate(*_reference, end, _duration, _rotateMode);
        return tween.SetEase(forward ? _forwardAnimationCurve : _backwardAnimationCurve);
    }

    bool _isLocalRotation = false;
    bool _useFinalRotate = false;
    Vector3 _finalRotate{0};
    int _loopCount = 1; ///< -1 never ends.
    RotateMode _rotateMode = RotateMode::Shortest;
    bool _relative = false;
    Vector3 _forwardRotate{0};
    Vector3 _backwardRotate{0};
    Curve _forwardAnimationCurve = Curve::Linear();
    Curve _backwardAnimationCurve = Curve::Linear();
};

using RotateOtherAnimation = OtherTarget<RotateAnimation, "_transform">;

} // namespace Vostrelin
