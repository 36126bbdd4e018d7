/*
 * Starts the tweens of rectangles, groups, graphics and controls by joining getters and setters to
 * the general functions of Tweens.h. Plain changes of one value go through Change. Motions that
 * need a vector property go through AnchoredPositionOf, which presents the flat position as a
 * Vector3. Both ways hold the object by reference, so every tween made here is given that object
 * as its target, which also links it and ends it when the object is destroyed.
 */
#include "engine/animation/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Slider.h"

namespace Engine::Tweens {
namespace {

// Reads z as 0 and drops it when writing. The functions keep a reference to `rect`, so a tween
// built on them must be linked to it, as the callers do with SetTarget.
Property AnchoredPositionOf(UiRect& rect) {
    return {[&rect] { return Vector3(rect.AnchoredPosition(), 0); },
            [&rect](Vector3 value) { rect.SetAnchoredPosition(Vector2(value)); }};
}

// Owner is deduced from the object and from both method pointers, so the methods must be declared
// in that very class, not inherited. T has to be a type that To is instantiated for.
template <class Owner, class T>
Tween Change(Owner& owner, T (Owner::*get)() const, void (Owner::*set)(T), T end, float duration) {
    return To(std::bind_front(get, &owner), std::bind_front(set, &owner), end, duration).SetTarget(owner);
}

} // namespace

Tween AnchoredMove(UiRect& rect, Vector2 end, float duration) {
    return Change(rect, &UiRect::AnchoredPosition, &UiRect::SetAnchoredPosition, end, duration);
}

// Leaves y to others, so it can run beside AnchoredMoveY; AnchoredMove writes both.
Tween AnchoredMoveX(UiRect& rect, float end, float duration) {
    return Along(AnchoredPositionOf(rect), 0, end, duration).SetTarget(rect);
}

Tween AnchoredMoveY(UiRect& rect, float end, float duration) {
    return Along(AnchoredPositionOf(rect), 1, end, duration).SetTarget(rect);
}

Tween AnchoredJump(UiRect& rect, Vector2 end, float height, int jumps, float duration) {
    return Jump(AnchoredPositionOf(rect), Vector3(end, 0), height, jumps, duration).SetTarget(rect);
}

Tween AnchoredPunch(UiRect& rect, Vector2 punch, float duration, int vibrato, float elasticity) {
    return Punch(AnchoredPositionOf(rect), Vector3(punch, 0), duration, vibrato, elasticity).SetTarget(rect);
}

// With no strength in z, Shake leaves that axis out of its directions, and the full strength goes
// into x and y.
Tween AnchoredShake(UiRect& rect, float duration, Vector2 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(AnchoredPositionOf(rect), duration, Vector3(strength, 0), vibrato, randomness, fadeOut)
        .SetTarget(rect);
}

Tween SizeDelta(UiRect& rect, Vector2 end, float duration) {
    return Change(rect, &UiRect::SizeDelta, &UiRect::SetSizeDelta, end, duration);
}

// The group itself is the target here, not its node, so Tweens::Kill must be given the group. The
// same holds for the graphics, images and sliders below.
Tween Fade(CanvasGroup& group, float alpha, float duration) {
    return Change(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, alpha, duration);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    return Change(graphic, &Graphic::Alpha, &Graphic::SetAlpha, alpha, duration);
}

Tween Tint(Graphic& graphic, Color end, float duration) {
    return Change(graphic, &Graphic::GetColor, &Graphic::SetColor, end, duration);
}

Tween Fill(Image& image, float amount, float duration) {
    return Change(image, &Image::FillAmount, &Image::SetFillAmount, amount, duration);
}

Tween Slide(Slider& slider, float value, float duration) {
    return Change(slider, &Slider::Value, &Slider::SetValue, value, duration);
}

} // namespace Engine::Tweens
