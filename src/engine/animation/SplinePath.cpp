/*
 * Answers questions about a spline in world space while storing it in the node's space, so the
 * path follows the node. Points and directions go through the node's transform; distances are
 * converted with its x scale.
 */
#include "engine/animation/SplinePath.h"

namespace Engine {

REGISTER_COMPONENT(SplinePath);

Vector3 SplinePath::Position(double fraction) const {
    return GetNode().TransformPoint(_spline.Position(fraction));
}

SplinePath::Sample SplinePath::Evaluate(double fraction) const {
    return {Position(fraction), LookRotation(GetNode().TransformVector(_spline.Direction(fraction)))};
}

float SplinePath::Length(double from, double to) const {
    // The absolute value covers both a mirrored node and a `from` that lies behind `to`.
    return std::abs((_spline.DistanceAtFraction(to) - _spline.DistanceAtFraction(from)) * GetNode().WorldScale().x);
}

SplinePath::Journey SplinePath::Travel(double fraction, float distance) const {
    const float scale = std::abs(GetNode().WorldScale().x);
    // A path shrunk to nothing cannot be travelled, and the division below needs a scale other
    // than 0.
    if (scale == 0) return {fraction, 0};
    // Converts to the spline's units: 6 world units at scale 2 are 3.
    const float goal = _spline.DistanceAtFraction(fraction) + distance / scale;
    const double reached = _spline.FractionAtDistance(goal);
    // Strictly inside the path the whole distance was covered. Otherwise the covered part is
    // measured: from 8 on a path 10 long, a request for 5 gives 2.
    return {reached, goal > 0 && goal < _spline.Length() ? std::abs(distance) : Length(fraction, reached)};
}

void SplinePath::Describe(Fields& f) {
    std::vector<Vector3> points = _spline.Points();
    bool closed = _spline.IsClosed();
    f("points", points);
    f("closed", closed);
    // Local copies let reading and writing share the calls above; the spline is rebuilt only when
    // reading.
    if (f.IsReading()) _spline = Spline(std::move(points), closed);
}

} // namespace Engine
