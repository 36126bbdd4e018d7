#pragma once

#include "engine/core/Ease.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace Engine {

class Reader;
class Writer;

/// A point of a curve. Tangents are slopes; an infinite one makes its segment hold the earlier value.
struct Keyframe {
    float time = 0, value = 0;
    float inTangent = 0, outTangent = 0;
    std::optional<Ease> ease = std::nullopt; ///< Shapes the segment that ends here, in place of the tangents.

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// A function of one number, as cubic segments between keys. It holds its end values outside them and is 0 without any.
/// In content: a number, an ease's name, or a list of [time, value], [time, value, "Ease"] or [time, value, in, out].
class Curve {
public:
    /// The slope that smoothing gives the first and the last key.
    enum class Ends { Straight, Flat, Looping };

    Curve() = default;
    /// `Curve{{0, 0}, {0.5f, 1}, {1, 0}}` has flat tangents.
    Curve(std::initializer_list<Keyframe> keys) : Curve(std::vector(keys)) {}
    explicit Curve(std::vector<Keyframe> keys);

    static Curve Constant(float value);
    static Curve Linear(float startTime = 0, float startValue = 0, float endTime = 1, float endValue = 1);
    static Curve EaseInOut(float startTime = 0, float startValue = 0, float endTime = 1, float endValue = 1);
    /// From (0, 0) to (1, 1).
    static Curve FromEase(Ease ease);
    /// Replaces the tangents, so that the curve flows through the keys without overshooting any.
    static Curve Smooth(std::vector<Keyframe> keys, Ends ends = Ends::Straight);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return _keys; }
    bool IsEmpty() const { return _keys.empty(); }
    float EndTime() const { return _keys.empty() ? 0 : _keys.back().time; }
    /// False, with no change, when there is a key at that time already.
    bool AddKey(Keyframe key);

    void Read(const Reader& reader);
    void Write(Writer& writer) const;

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    std::vector<Keyframe> _keys; ///< In order of time.
};

} // namespace Engine
