/*
 * Builds the general tweens out of two kinds of timeline: value timelines, which read a start
 * value and write a changed one through a pair of functions, and sequences. To is the plain case
 * and Along narrows it to one component, while Jump, Punch and Shake supply their own apply
 * function. Punch and Shake merely work out a list of offsets, which Swing plays back. The
 * by-target functions at the end ask the TweenSystem for the matching handles and act on each.
 */
#include "engine/animation/Tweens.h"

#include "engine/animation/tweens/SequenceTimeline.h"
#include "engine/animation/tweens/TweenSystem.h"
#include "engine/animation/tweens/ValueTimeline.h"

namespace Engine::Tweens {
namespace {

using Span = ValueTimeline::Span;

// Undoes ToTweenValue. A number travels in x, so a float or double is read from there.
template <class T>
T FromTweenValue(ValueTimeline::Value value) {
    if constexpr (std::floating_point<T>)
        return static_cast<T>(value.x);
    else if constexpr (std::same_as<T, Color>)
        return Color::FromVector(Vector4(value));
    else
        return T(value);
}

ValueTimeline::Getter GetterOf(const Property& property) {
    return [get = property.get] { return ToTweenValue(get()); };
}

// At least 2, so that Punch and Shake, which make one offset fewer than this, have something to
// visit. A vibrato of 10 over 0.35 seconds gives 3.
int SwingCount(int vibrato, float duration) {
    return std::max(2, FloorToInt(static_cast<float>(vibrato) * duration));
}

/// Visits the offsets from the start value in turn, then returns to it. With `slowDown` the later swings take longer.
Tween Swing(const Property& property, std::vector<Vector3> offsets, float duration, bool slowDown) {
    // The zeros at both ends make the motion start and finish at the start value. Three swings are
    // two offsets plus these, four points in all.
    offsets.insert(offsets.begin(), VectorZero);
    offsets.push_back(VectorZero);
    const auto apply = [set = property.set, offsets = std::move(offsets), slowDown](const Span& span, double progress) {
        const auto t = static_cast<float>(Clamp01(progress));
        // At t = 0.5 of three swings this is 1.5, or about 1.85 with `slowDown`: the power hurries
        // the early swings, leaving more time for the later ones.
        const float along = (slowDown ? std::pow(t, 0.7f) : t) * static_cast<float>(offsets.size() - 1);
        // At the very end `along` equals the last index, which has no point after it. Staying in
        // the last segment gives an eased share of 1 there.
        const std::size_t from = std::min(static_cast<std::size_t>(along), offsets.size() - 2);
        const float eased = Eased(Ease::OutQuad, along - static_cast<float>(from));
        set(Vector3(span.start) + Lerp(offsets[from], offsets[from + 1], eased));
    };
    // The end value is empty because the apply function reads only the start.
    return ValueTimeline::Start(GetterOf(property), apply, {}, duration, Ease::Linear);
}

} // namespace

// The system and the returned handle share the timeline.
TweenSequence Sequence() {
    auto timeline = std::make_shared<SequenceTimeline>();
    TweenSystem::Current().Add(timeline);
    return TweenSequence(timeline);
}

// An otherwise empty sequence. As the callback is its OnComplete, killing the tween drops the
// call, and completing it early makes the call at once.
Tween DelayedCall(float seconds, Tween::Callback callback, bool unscaled) {
    return Sequence().AppendInterval(seconds).SetUnscaled(unscaled).OnComplete(std::move(callback));
}

// T is deduced from `end` alone, because type_identity_t keeps the two functions out of deduction;
// lambdas can therefore be passed directly.
template <Tweenable T>
Tween To(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set, T end,
         float duration) {
    return ValueTimeline::Start(
        [get = std::move(get)] { return ToTweenValue(get()); },
        [set = std::move(set)](const Span& span, double progress) { set(FromTweenValue<T>(span.At(progress))); },
        ToTweenValue(end), duration);
}

// The template's body is in this source file, so each type that Tweenable admits needs its line
// here, or callers elsewhere fail to link.
template Tween To(std::function<float()>, std::function<void(float)>, float, float);
template Tween To(std::function<double()>, std::function<void(double)>, double, float);
template Tween To(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween To(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween To(std::function<Vector4()>, std::function<void(Vector4)>, Vector4, float);
template Tween To(std::function<Color()>, std::function<void(Color)>, Color, float);

// Reads the whole vector afresh at each step and replaces one component, so tweens of different
// axes can run side by side.
Tween Along(Property property, int axis, float end, float duration) {
    const auto set = [property, axis](float value) {
        Vector3 vector = property.get();
        vector[axis] = value;
        property.set(vector);
    };
    return To([get = property.get, axis] { return get()[axis]; }, set, end, duration);
}

Tween Jump(Property property, Vector3 end, float height, int jumps, float duration) {
    const auto hops = static_cast<float>(std::max(jumps, 1));
    // `hop` runs from 0 to 1 within each hop, and 4 * hop * (1 - hop) is a parabola that peaks at
    // 1 halfway. With two jumps, progress 0.25 is the top of the first and 0.5 its landing. At the
    // end `hop` wraps to 0, so the height is gone.
    const auto apply = [set = property.set, height, hops](const Span& span, double progress) {
        const float hop = Repeat(Clamp01(static_cast<float>(progress)) * hops, 1);
        set(Vector3(span.At(progress)) + Axis::Up * (height * 4 * hop * (1 - hop)));
    };
    return ValueTimeline::Start(GetterOf(property), apply, ToTweenValue(end), duration, Ease::Linear);
}

Tween Punch(Property property, Vector3 punch, float duration, int vibrato, float elasticity) {
    const int swings = SwingCount(vibrato, duration);
    std::vector<Vector3> offsets;
    // Sides alternate while the strength falls evenly. Four swings at elasticity 1 give 1, -0.75
    // and 0.5 times `punch`, and Swing adds the return to zero. Elasticity 0 turns the backward
    // ones into stops at the start value.
    for (int i = 0; i < swings - 1; ++i) {
        const float strength = 1 - static_cast<float>(i) / static_cast<float>(swings);
        offsets.push_back(punch * strength * (i % 2 == 0 ? 1 : -Clamp01(elasticity)));
    }
    return Swing(property, std::move(offsets), duration, true);
}

// All offsets are drawn here, when the tween is made, so a looping shake repeats the same pattern.
Tween Shake(Property property, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    RandomGenerator& random = TweenSystem::Current().ShakeRandom();
    const int swings = SwingCount(vibrato, duration);
    // Only the axes that shake count, or a shake along one axis could point where it has no strength.
    const Vector3 axes = glm::abs(glm::sign(strength));
    Vector3 direction = random.OnUnitSphere();
    std::vector<Vector3> offsets;
    for (int i = 0; i < swings - 1; ++i) {
        const float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(swings) : 1;
        offsets.push_back(Normalized(direction * axes) * strength * fade);
        const float stray = random.Range(-randomness, randomness);
        // Turns back the way it came, strayed by a random angle about a random axis. With a
        // `randomness` of 0 it swings to and fro along one line.
        direction = AngleAxis(stray, random.OnUnitSphere()) * -direction;
    }
    return Swing(property, std::move(offsets), duration, false);
}

void Kill(const Object& target) {
    for (const Tween& tween : TweenSystem::Current().Find(target))
        tween.Kill();
}

// Callbacks placed inside a found sequence run too, since Tween::Complete includes them by
// default.
void Complete(const Object& target) {
    for (const Tween& tween : TweenSystem::Current().Find(target))
        tween.Complete();
}

bool IsTweening(const Object& target) {
    return !TweenSystem::Current().Find(target).empty();
}

} // namespace Engine::Tweens
