/*
 * Evaluates, builds and serializes curves held as keys sorted by time. Evaluate finds the two keys
 * around a time and interpolates between them by an ease, a hold or a cubic. Smooth derives
 * tangents from the slopes of the neighbouring segments, and Read starts from those before
 * applying tangents given in the content.
 */
#include "engine/core/Curve.h"

#include "engine/json/Fields.h"

#include <algorithm>

namespace Engine {
namespace {

/// JSON has no infinity; any slope this steep stands for it.
constexpr float SteppedSlope = 1e30f;

// Two keys at the same time count as flat, which avoids dividing by zero.
float Chord(const Keyframe& from, const Keyframe& to) {
    return to.time > from.time ? (to.value - from.value) / (to.time - from.time) : 0;
}

/// The harmonic mean is at most twice the gentler chord, which keeps both segments within their keys.
float SlopeBetween(float before, float after) {
    // A zero slope or a change of direction gives a flat tangent, so peaks stay at their key.
    // Slopes 1 and 3 give 2 * 3 / 4 = 1.5.
    return before * after > 0 ? 2 * before * after / (before + after) : 0;
}

float SmoothSlope(const std::vector<Keyframe>& keys, std::size_t index, Curve::Ends ends) {
    const std::size_t last = keys.size() - 1;
    if (index > 0 && index < last)
        return SlopeBetween(Chord(keys[index - 1], keys[index]), Chord(keys[index], keys[index + 1]));
    // A lone key must return here, because the chords below need a second one.
    if (last == 0 || ends == Curve::Ends::Flat) return 0;
    const float opening = Chord(keys[0], keys[1]), closing = Chord(keys[last - 1], keys[last]);
    // Both ends get the same slope, so the curve passes smoothly from its last key to its first.
    if (ends == Curve::Ends::Looping) return SlopeBetween(closing, opening);
    return index == 0 ? opening : closing;
}

float Interpolate(const Keyframe& from, const Keyframe& to, float time) {
    // Evaluate passes only keys with from.time <= time < to.time, so the span is above zero.
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    if (to.ease) return LerpUnclamped(from.value, to.value, Eased(*to.ease, t));
    if (std::abs(from.outTangent) >= SteppedSlope || std::abs(to.inTangent) >= SteppedSlope) return from.value;
    // The line between the keys plus a bend, so that straight segments are exact.
    const float rise = to.value - from.value;
    // The bend makes the slope match outTangent at t = 0 and inTangent at t = 1. From 0 to 1 over
    // a span of 1 with flat tangents, t = 0.25 gives a bend of -0.5 and a value of 0.25 - 0.1875 *
    // 0.5 = 0.15625.
    const float bend = (1 - t) * (from.outTangent * span - rise) - t * (to.inTangent * span - rise);
    return from.value + rise * t + t * (1 - t) * bend;
}

} // namespace

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // Stability keeps keys of equal time in the order given. They form a jump, and Evaluate at
    // that very time returns the last of them.
    std::ranges::stable_sort(_keys, {}, &Keyframe::time);
}

Curve Curve::Constant(float value) {
    return Curve(std::vector{Keyframe{0, value}});
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    return Smooth({{startTime, startValue}, {endTime, endValue}});
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return {{startTime, startValue}, {endTime, endValue}};
}

Curve Curve::FromEase(Ease ease) {
    // The ease sits on the second key because it shapes the segment that ends there.
    return {{0, 0}, {1, 1, 0, 0, ease}};
}

Curve Curve::Smooth(std::vector<Keyframe> keys, Ends ends) {
    // The constructor sorts first, so each chord joins true neighbours. Slopes read only times and
    // values, so tangents can be overwritten in place.
    Curve curve(std::move(keys));
    for (std::size_t i = 0; i < curve._keys.size(); ++i)
        curve._keys[i].inTangent = curve._keys[i].outTangent = SmoothSlope(curve._keys, i, ends);
    return curve;
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    const auto next = std::ranges::upper_bound(_keys, time, {}, &Keyframe::time);
    if (next == _keys.begin()) return next->value;
    return next == _keys.end() ? _keys.back().value : Interpolate(*std::prev(next), *next, time);
}

bool Curve::AddKey(Keyframe key) {
    const auto place = std::ranges::lower_bound(_keys, key.time, {}, &Keyframe::time);
    if (place != _keys.end() && place->time == key.time) return false;
    // Inserting at the lower bound keeps the order; the tangents of neighbouring keys stay as they
    // were.
    _keys.insert(place, key);
    return true;
}

void Curve::Read(const Reader& reader) {
    if (!reader.IsArray()) {
        *this = reader.IsNumber() ? Constant(reader.AsFloat()) : FromEase(reader.As<Ease>());
        return;
    }
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < reader.Size(); ++i) {
        const Reader key = reader.Element(i);
        if (key.Size() < 2 || key.Size() > 5)
            key.Fail("expected [time, value], [time, value, ease] or [time, value, in, out]");
        keys.push_back({key.Element(0).AsFloat(), key.Element(1).AsFloat()});
        // Smooth sorts the keys, so only input already in order keeps key i matched to element i
        // in the second pass. Equal times are allowed.
        if (i > 0 && keys[i].time < keys[i - 1].time) key.Fail("keys must be in order of time");
        // An odd size, 3 or 5, means that the last element is an ease.
        if (key.Size() % 2 == 1) keys[i].ease = key.Element(key.Size() - 1).As<Ease>();
    }
    *this = Smooth(std::move(keys));
    // Given tangents are applied after smoothing, which would overwrite them. Keys with fewer than
    // four elements keep the smoothed ones.
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        const Reader key = reader.Element(i);
        if (key.Size() < 4) continue;
        _keys[i].inTangent = key.Element(2).AsFloat();
        _keys[i].outTangent = key.Element(3).AsFloat();
    }
}

void Curve::Write(Writer& writer) const {
    writer.BeginArray();
    for (const Keyframe& key : _keys) {
        Writer element = writer.AddElement();
        // Infinite slopes are clamped to the limit that Interpolate still treats as a hold.
        // Writing both tangents for each key means that reading back restores them instead of
        // smoothing.
        element.Write(std::array{key.time, key.value, Clamp(key.inTangent, -SteppedSlope, SteppedSlope),
                                 Clamp(key.outTangent, -SteppedSlope, SteppedSlope)});
        if (key.ease) element.AddElement().Write(*key.ease);
    }
}

} // namespace Engine
