#pragma once

#include "engine/animation/tweens/Timeline.h"

namespace Engine {

/// Changes one property of up to four numbers.
class ValueTimeline final : public Timeline {
public:
    using Value = glm::dvec4;

    /// The two ends, fixed when the tween begins.
    struct Span {
        Value start, end;
        bool relative = false;

        /// Exact at both ends.
        Value At(double progress) const { return start * (1 - progress) + end * progress; }
    };
    using Getter = std::function<Value()>;
    using Applier = std::function<void(const Span&, double progress)>;

    ValueTimeline(Getter get, Applier apply, Value end, float seconds);

    /// Starts a new tween.
    static Tween Start(Getter get, Applier apply, Value end, float seconds, Ease ease = Ease::OutQuad);

    void SetRelative(bool relative) { _span.relative = relative; }
    void SetFrom(Value start);

private:
    void Begin() override;
    void Show(float progress, int lap, Pass pass) override;

    Getter _get; ///< Empty once the start is given.
    Applier _apply;
    Span _span;
};

inline ValueTimeline::Value ToTweenValue(double value) {
    return ValueTimeline::Value(value);
}
inline ValueTimeline::Value ToTweenValue(Vector2 value) {
    return {value.x, value.y, 0, 0};
}
inline ValueTimeline::Value ToTweenValue(Vector3 value) {
    return {value.x, value.y, value.z, 0};
}
inline ValueTimeline::Value ToTweenValue(Vector4 value) {
    return value;
}
inline ValueTimeline::Value ToTweenValue(Color value) {
    return value.ToVector();
}

} // namespace Engine
