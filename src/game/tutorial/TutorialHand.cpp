/*
 * Animates the tutorial's hand in two ways: a tap loop that swings the cursor between two poses,
 * and a swipe loop that fades in, travels and fades out. Both use `_animation`, so starting one
 * stops the other, while the fades of the whole hand run on `_canvasGroup`. A scaled swipe
 * remembers the node's former scale, which the next `Show`, `ShowSwipe` or `Hide` puts back.
 */
#include "game/tutorial/TutorialHand.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(TutorialHand);

void TutorialHand::Describe(Fields& f) {
    f("_canvasGroup", _canvasGroup);
    f.Optional("_cursor", _cursor);
    f("_minLocalPos", _minLocalPos);
    f("_maxLocalPos", _maxLocalPos);
    f("_minRotation", _minRotation);
    f("_maxRotation", _maxRotation);
    f("_cycleDuration", _cycleDuration);
    f("_fadeDuration", _fadeDuration);
    f("_swipeFromLocalPos", _swipeFromLocalPos);
    f("_swipeToLocalPos", _swipeToLocalPos);
    f("_swipeMoveDuration", _swipeMoveDuration);
    f("_swipeFadeDuration", _swipeFadeDuration);
    f("_swipeAlphaRampPart", _swipeAlphaRampPart);
    f("_swipeRestartDelay", _swipeRestartDelay);
    f("_swipeAnchoredPos", _swipeAnchoredPos);
    f.Optional("_swipeArrow", _swipeArrow);
}

void TutorialHand::PlaceTo(const Node& target, bool flipX) {
    GetNode().SetPosition(target.Position());
    // Mirrors the cursor alone, so the node's own scale, which a swipe may change, is left as it
    // is.
    if (_cursor) _cursor->SetLocalScale({flipX ? -1 : 1, 1, 1});
}

void TutorialHand::PlaceAt(Vector2 anchoredPosition) {
    UiRect::Of(GetNode()).SetAnchoredPosition(anchoredPosition);
}

void TutorialHand::StopAnimation() {
    _animation.Kill();
}

void TutorialHand::RestoreSwipeScale() {
    // The exchange empties the stored scale, so a second call does nothing.
    if (const auto scale = std::exchange(_scaleBeforeSwipe, std::nullopt)) GetNode().SetLocalScale(*scale);
}

void TutorialHand::SetSwipeArrowActive(bool active) {
    if (!_swipeArrow) return;
    // A fade still running in the other direction would fight the new one over the same alpha.
    Tweens::Kill(*_swipeArrow);
    if (active) {
        _swipeArrow->GetNode().SetActive(true);
        _swipeArrow->SetAlpha(0);
    }
    Tweens::Fade(*_swipeArrow, active ? 1 : 0, _fadeDuration).SetUnscaled();
}

void TutorialHand::Show() {
    GetNode().SetActive(true);
    StopAnimation();
    RestoreSwipeScale(); // a tap after a scaled swipe taps at the hand's own size
    SetSwipeArrowActive(false);
    // Ends a fade-out left by `Hide`, whose completion would otherwise switch the hand off again.
    Tweens::Kill(*_canvasGroup);
    Tweens::Fade(*_canvasGroup, 1, _fadeDuration);
    StartAnimation();
}

void TutorialHand::StartAnimation() {
    StopAnimation();
    if (!_cursor) return;
    _cursor->SetLocalPosition(_minLocalPos);
    _cursor->SetLocalEulerAngles(_minRotation);
    // Move and turn run together, and the yoyo plays them backwards on each second pass, so the
    // cursor returns without a jump.
    _animation = Tweens::Sequence()
                     .Append(Tweens::LocalMove(*_cursor, _maxLocalPos, _cycleDuration).SetEase(Ease::InOutSine))
                     .Join(Tweens::LocalRotate(*_cursor, _maxRotation, _cycleDuration).SetEase(Ease::InOutSine))
                     .SetLoops(Tween::Forever, LoopType::Yoyo)
                     .SetLink(*this);
}

void TutorialHand::ShowSwipe(float scale) {
    constexpr float Faint = 0.5f;
    constexpr float SameScale = 1e-5f;
    GetNode().SetActive(true);
    StopAnimation();
    Tweens::Kill(*_canvasGroup);
    // Must precede reading the scale below, or scaled swipes in a row would multiply: two at 1.5
    // would give 2.25 instead of 1.5.
    RestoreSwipeScale();
    if (std::abs(scale - 1) > SameScale) {
        _scaleBeforeSwipe = GetNode().LocalScale();
        GetNode().SetLocalScale(*_scaleBeforeSwipe * scale);
    }
    // This overrides an earlier placement, so a caller that wants another place must move the hand
    // after this call.
    PlaceAt(_swipeAnchoredPos);
    SetSwipeArrowActive(true);
    if (_cursor) {
        _cursor->SetLocalPosition(_swipeFromLocalPos);
        _cursor->SetLocalEulerAngles(_minRotation);
    }
    _canvasGroup->SetAlpha(0);

    // With the defaults the ramp lasts 0.9 * 0.35 = 0.315 s. The hand is faint at 0.25, full at
    // 0.565, begins to dim at 0.835, is faint again when the move ends at 1.15 and gone at 1.4;
    // after the pause the loop restarts at 1.6. A part above 0.5 would make the two ramps overlap.
    const float ramp = _swipeMoveDuration * _swipeAlphaRampPart;
    TweenSequence swipe = Tweens::Sequence().Append(Tweens::Fade(*_canvasGroup, Faint, _swipeFadeDuration));
    // Without a cursor the hand still fades in and out where it stands, for as long.
    if (_cursor)
        swipe.Append(Tweens::LocalMove(*_cursor, _swipeToLocalPos, _swipeMoveDuration).SetEase(Ease::InOutSine));
    else
        swipe.AppendInterval(_swipeMoveDuration);
    _animation = swipe.Insert(_swipeFadeDuration, Tweens::Fade(*_canvasGroup, 1, ramp))
                     .Insert(_swipeFadeDuration + _swipeMoveDuration - ramp, Tweens::Fade(*_canvasGroup, Faint, ramp))
                     .Append(Tweens::Fade(*_canvasGroup, 0, _swipeFadeDuration))
                     .AppendCallback([this] {
                         // Moved back while the hand is fully transparent, so the jump is not
                         // seen.
                         if (_cursor) _cursor->SetLocalPosition(_swipeFromLocalPos);
                     })
                     .AppendInterval(_swipeRestartDelay)
                     .SetLoops(Tween::Forever)
                     .SetUnscaled()
                     .SetLink(*this);
}

void TutorialHand::Hide() {
    StopAnimation();
    RestoreSwipeScale();
    SetSwipeArrowActive(false);
    Tweens::Kill(*_canvasGroup);
    // The node stays active until the fade completes, as it must be visible to fade.
    Tweens::Fade(*_canvasGroup, 0, _fadeDuration).SetUnscaled().OnComplete([this] { GetNode().SetActive(false); });
}

} // namespace Vostrelin
