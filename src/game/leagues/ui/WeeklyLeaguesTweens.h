#pragma once

#include "engine/animation/Tweens.h"
#include "game/common/Game.h"

namespace Engine {
class CanvasGroup;
class UiRect;
} // namespace Engine

/// The motions that every weekly-league screen and toast shares. All run on unscaled time and die with their target.
namespace Vostrelin::WeeklyLeaguesTweens {

TweenSequence Sequence(const Object& link);
Tween FadeIn(CanvasGroup& group, float duration);
Tween FadeOut(CanvasGroup& group, float duration);
/// From `offset` away back to where the rect stands; with `fade`, its alpha rises from 0 meanwhile.
TweenSequence SlideIn(UiRect& target, CanvasGroup* fade, Vector2 offset, float duration);
/// From nothing to the scale it has.
Tween PopIn(Node& target, float duration, float overshoot);
/// Completes the target's running punch first.
Tween Punch(Node& target, float strength, float duration);
/// Back and forth forever.
Tween Breathe(Node& target, float scale, float period);
Tween Float(UiRect& target, float distance, float period);
/// Clockwise, forever.
Tween Spin(Node& target, float secondsPerTurn);
Tween Shake(Node& target);

} // namespace Vostrelin::WeeklyLeaguesTweens
