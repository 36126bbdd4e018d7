/*
 * Evaluates a curve as one cubic per span and measures it through a table of distances. The
 * constructor fills the table by calling `Position`, which needs the points and the closed flag
 * already in place. `DistanceAtFraction` and `FractionAtDistance` read that table in opposite
 * directions, so lengths are sums of straight chords, 32 to a span. With fewer than two points
 * there are no spans and the table stays empty, which the methods check for.
 */
#include "engine/core/Spline.h"

#include <algorithm>

namespace Engine {

Spline::Spline(std::vector<Vector3> points, bool closed) : _points(std::move(points)), _closed(closed) {
    constexpr int SamplesPerSpan = 32;
    if (SpanCount() == 0) return;
    const int samples = SpanCount() * SamplesPerSpan;
    _distances.push_back(0);
    Vector3 previous = _points.front();
    for (int i = 1; i <= samples; ++i) {
        const Vector3 next = Position(static_cast<double>(i) / samples);
        _distances.push_back(_distances.back() + Distance(previous, next));
        previous = next;
    }
}

double Spline::FractionOfPoint(int index) const {
    return SpanCount() == 0 ? 0 : Clamp01(static_cast<double>(index) / SpanCount());
}

Vector3 Spline::Position(double fraction) const {
    if (SpanCount() == 0) return _points.empty() ? VectorZero : _points.front();
    // Gives the end point without rounding; on a closed curve this index wraps to the first point.
    if (fraction >= 1) return ControlPoint(SpanCount());
    const auto [constant, linear, square, cube, t] = CubicAt(fraction);
    return constant + t * (linear + t * (square + t * cube));
}

Vector3 Spline::Direction(double fraction) const {
    if (SpanCount() == 0) return Axis::Forward;
    const auto [constant, linear, square, cube, t] = CubicAt(fraction);
    // The derivative of the cubic in `Position`. Its length is dropped, so it needs no scaling by
    // the span count.
    return Normalized(linear + t * (2.0f * square + 3 * t * cube));
}

float Spline::DistanceAtFraction(double fraction) const {
    if (_distances.empty()) return 0;
    const double along = Clamp01(fraction) * static_cast<double>(_distances.size() - 1);
    // At fraction 1 `along` is the last index, so this steps back one to keep a right-hand
    // neighbour: with 33 entries, index 31 and a share of 1.
    const std::size_t index = std::min(static_cast<std::size_t>(FloorToInt(along)), _distances.size() - 2);
    return Lerp(_distances[index], _distances[index + 1], static_cast<float>(along - static_cast<double>(index)));
}

double Spline::FractionAtDistance(float distance) const {
    // Written as a negation so that NaN also gives 0. Past both checks the distance lies between
    // the first and last entries, so `after` and `before` are both valid.
    if (!(distance > 0)) return 0;
    if (distance >= Length()) return 1;
    const auto after = std::ranges::upper_bound(_distances, distance);
    const auto before = std::prev(after);
    // If the table were 0, 2, 6, a distance of 3 would give (1 + 0.25) / 2 = 0.625.
    const double along = static_cast<double>(before - _distances.begin()) + InverseLerp(*before, *after, distance);
    return along / static_cast<double>(_distances.size() - 1);
}

int Spline::SpanCount() const {
    const auto count = static_cast<int>(_points.size());
    if (count < 2) return 0;
    return _closed ? count : count - 1;
}

Vector3 Spline::ControlPoint(int index) const {
    const auto count = static_cast<int>(_points.size());
    // Adding `count` avoids a negative remainder: of four points, index -1 becomes 3.
    if (_closed) return _points[static_cast<std::size_t>((index + count) % count)];
    // An open curve continues straight past its ends.
    if (index < 0) return 2.0f * _points.front() - ControlPoint(1);
    if (index >= count) return 2.0f * _points.back() - ControlPoint(count - 2);
    return _points[static_cast<std::size_t>(index)];
}

Spline::Cubic Spline::CubicAt(double fraction) const {
    const double along = Clamp01(fraction) * SpanCount();
    // Fraction 1 belongs to the last span with `t` = 1, as no span starts there.
    const int span = std::min(FloorToInt(along), SpanCount() - 1);
    const Vector3 start = ControlPoint(span);
    const Vector3 before = ControlPoint(span - 1) - start;
    const Vector3 end = ControlPoint(span + 1) - start;
    const Vector3 after = ControlPoint(span + 2) - start;
    // At `t` = 1 the shares of `before` and `after` cancel and leave `start` + `end`, the next
    // control point, so neighbouring spans meet.
    return {start, 0.5f * (end - before), before + 2.0f * end - 0.5f * after, 0.5f * (after - before - 3.0f * end),
            static_cast<float>(along - span)};
}

Vector3 CentripetalCatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u, float shortestKnot) {
    const auto knot = [shortestKnot](Vector3 a, Vector3 b) {
        return std::max(std::sqrt(Distance(a, b)), shortestKnot);
    };
    // Knots are running sums: distances of 4, 9 and 4 give 2, 5 and 7, and `u` = 0.5 gives `t` =
    // 3.5.
    const float t1 = knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    const float t = Lerp(t1, t2, u);
    const auto mix = [t](Vector3 a, Vector3 b, float ta, float tb) {
        // Must not clamp: `t` lies between `t1` and `t2`, outside the knots of the first and last
        // pairs, so `a1` and `a3` extrapolate.
        return LerpUnclamped(a, b, (t - ta) / (tb - ta));
    };
    const Vector3 a1 = mix(p0, p1, 0, t1), a2 = mix(p1, p2, t1, t2), a3 = mix(p2, p3, t2, t3);
    return mix(mix(a1, a2, 0, t2), mix(a2, a3, t1, t3), t1, t2);
}

} // namespace Engine
