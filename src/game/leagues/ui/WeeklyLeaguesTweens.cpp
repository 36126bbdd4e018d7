/*
 * Builds the motions as unscaled-time tweens, so they keep running when game time is slowed or
 * paused. The entrances put their target into its hidden or shifted start state as soon as they
 * are called, not when the tween first plays, and animate back from there. The looping ones repeat
 * until something stops them.
 */
#include "game/leagues/ui/WeeklyLeaguesTweens.h"

#include "engine/animation/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin::WeeklyLeaguesTweens {

TweenSequence Sequence(const Object& link) {
    return Tweens::Sequence().SetLink(link).SetUnscaled();
}

Tween FadeIn(CanvasGroup& group, float duration) {
    group.SetAlpha(0);
    return Tweens::Fade(group, 1, duration).SetEase(Ease::OutQuad).SetUnscaled();
}

Tween FadeOut(CanvasGroup& group, float duration) {
    return Tweens::Fade(group, 0, duration).SetEase(Ease::InQuad).SetUnscaled();
}

TweenSequence SlideIn(UiRect& target, CanvasGroup* fade, Vector2 offset, float duration) {
    // The current position is taken as the resting place, so the target must stand there when this
    // is called; called in the middle of another slide, it would settle at a point on the way.
    const Vector2 rest = target.AnchoredPosition();
    target.SetAnchoredPosition(rest + offset);
    TweenSequence sequence =
        Sequence(target).Append(Tweens::AnchoredMove(target, rest, duration).SetEase(Ease::OutCubic).SetUnscaled());
    if (fade) {
        fade->SetAlpha(0);
        // The fade runs beside the move and ends earlier: with a duration of 0.5 the alpha is full
        // at 0.3, while the rect is still easing into place.
        sequence = sequence.Join(Tweens::Fade(*fade, 1, 0.6f * duration).SetUnscaled());
    }
    return sequence;
}

Tween PopIn(Node& target, float duration, float overshoot) {
    // Read before the scale is zeroed, since this is the size to grow back to.
    const Vector3 scale = target.LocalScale();
    target.SetLocalScale(Vector3(0));
    return Tweens::Scale(target, scale, duration).SetEase(Ease::OutBack, overshoot).SetUnscaled();
}

Tween Punch(Node& target, float strength, float duration) {
    // A punch starts from the scale it finds, so one begun on top of another would take a
    // displaced scale as its base.
    Tweens::Complete(target);
    return Tweens::PunchScale(target, Vector3(strength), duration, 7, 0.6f).SetUnscaled();
}

Tween Breathe(Node& target, float scale, float period) {
    // A yoyo loop counts one way only, hence half the period: a period of 2 spends 1 growing and 1
    // returning. `scale` is a factor on the current scale, so 1.1 on a target at 1.5 peaks at
    // 1.65.
    return Tweens::Scale(target, target.LocalScale() * scale, period / 2)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUnscaled();
}

Tween Float(UiRect& target, float distance, float period) {
    return Tweens::AnchoredMoveY(target, target.AnchoredPosition().y + distance, period / 2)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUnscaled();
}

Tween Spin(Node& target, float secondsPerTurn) {
    // A full turn ends at the orientation it began with, so the rotation must be allowed past 360
    // degrees to move at all. Linear easing keeps the speed even where one loop meets the next.
    return Tweens::LocalRotate(target, Vector3(0, 0, -360), secondsPerTurn, RotateMode::Beyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .SetUnscaled();
}

Tween Shake(Node& target) {
    return Tweens::ShakePosition(target, 0.4f, Vector3(16, 0, 0), 20, 0).SetUnscaled();
}

} // namespace Vostrelin::WeeklyLeaguesTweens
