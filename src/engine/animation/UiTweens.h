/*
 * Declares the tweens for user interface objects, each of which has the object passed in as its
 * target. Durations are in seconds, and the handles are set up further like any other Tween.
 */
#pragma once

#include "engine/animation/Tweens.h"

namespace Engine {
// Declarations are enough for reference parameters; a caller that uses the objects themselves
// includes their headers.
class CanvasGroup;
class Graphic;
class Image;
class UiRect;
class Slider;
} // namespace Engine

namespace Engine::Tweens {

Tween AnchoredMove(UiRect& rect, Vector2 end, float duration);
Tween AnchoredMoveX(UiRect& rect, float end, float duration);
Tween AnchoredMoveY(UiRect& rect, float end, float duration);
Tween AnchoredJump(UiRect& rect, Vector2 end, float height, int jumps, float duration);
Tween AnchoredPunch(UiRect& rect, Vector2 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween AnchoredShake(UiRect& rect, float duration, Vector2 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween SizeDelta(UiRect& rect, Vector2 end, float duration);

Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween Tint(Graphic& graphic, Color end, float duration);
Tween Fill(Image& image, float amount, float duration);
Tween Slide(Slider& slider, float value, float duration);

} // namespace Engine::Tweens
