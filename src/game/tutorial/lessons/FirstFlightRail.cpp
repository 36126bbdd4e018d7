/*
 * Turns the control points once, at construction, into closely spaced samples with running
 * lengths, so that a lookup by distance needs just a binary search and a blend between two
 * neighbours.
 */
#include "game/tutorial/lessons/FirstFlightRail.h"

#include "engine/core/Spline.h"

#include <algorithm>

namespace Vostrelin {

using namespace Engine;

namespace {

constexpr int SamplesPerSegment = 24;
constexpr float ShortestKnot = 1e-4f;
constexpr float ShortestStep = 1e-3f;

} // namespace

FirstFlightRail::FirstFlightRail(std::span<const Vector3> controlPoints) {
    for (size_t i = 0; i + 1 < controlPoints.size(); ++i) {
        const Vector3 p1 = controlPoints[i], p2 = controlPoints[i + 1];
        // An end point lacks an outer neighbour, so one is mirrored: for points at 0 and 10 they
        // lie at -10 and 20.
        const Vector3 p0 = i > 0 ? controlPoints[i - 1] : 2.0f * p1 - p2;
        const Vector3 p3 = i + 2 < controlPoints.size() ? controlPoints[i + 2] : 2.0f * p2 - p1;
        for (int sample = 0; sample < SamplesPerSegment; ++sample)
            Add(CentripetalCatmullRom(p0, p1, p2, p3, static_cast<float>(sample) / SamplesPerSegment, ShortestKnot));
    }
    Add(controlPoints.back());
}

void FirstFlightRail::Add(Vector3 point) {
    const float step = _points.empty() ? 0 : Distance(_points.back(), point);
    // Dropping near-duplicates keeps neighbours apart, so the blend and the tangent in Sample
    // never work on a zero-length segment.
    if (!_points.empty() && step < ShortestStep) return;
    _lengths.push_back(_points.empty() ? 0 : _lengths.back() + step);
    _points.push_back(point);
}

FirstFlightRail::Place FirstFlightRail::Sample(float distance) const {
    if (_points.size() == 1) return {_points.front(), VectorZero};
    // Leaving out the first and last lengths keeps `next` between 1 and size - 1, whatever the
    // distance.
    const size_t next = std::lower_bound(_lengths.begin() + 1, _lengths.end() - 1, distance) - _lengths.begin();
    const Vector3 a = _points[next - 1], b = _points[next];
    return {Lerp(a, b, InverseLerp(_lengths[next - 1], _lengths[next], distance)), Normalized(b - a)};
}

} // namespace Vostrelin
