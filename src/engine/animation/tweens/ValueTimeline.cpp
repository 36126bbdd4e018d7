/*
 * Tweens a property by reading its start through a getter, or using a given one, and handing span
 * and progress to an applier.
 */
#include "engine/animation/tweens/ValueTimeline.h"

#include "engine/animation/tweens/TweenSystem.h"

namespace Engine {

ValueTimeline::ValueTimeline(Getter get, Applier apply, Value end, float seconds)
    : Timeline(seconds), _get(std::move(get)), _apply(std::move(apply)), _span{end, end} {}

Tween ValueTimeline::Start(Getter get, Applier apply, Value end, float seconds, Ease ease) {
    auto timeline = std::make_shared<ValueTimeline>(std::move(get), std::move(apply), end, seconds);
    TweenSystem::Current().Add(timeline);
    return Tween(timeline).SetEase(ease);
}

void ValueTimeline::SetFrom(Value start) {
    _get = nullptr;
    _span.start = start;
    _apply(_span, 0);
}

void ValueTimeline::Begin() {
    if (_get) _span.start = _get();
    // A relative end is an offset: start 3 and end 2 give an end of 5.
    if (_span.relative) _span.end += _span.start;
}

void ValueTimeline::Show(float progress, int lap, Pass) {
    // Laps add to progress, so lap 1 at 0.25 hands on 1.25.
    _apply(_span, static_cast<double>(progress) + lap);
}

} // namespace Engine
