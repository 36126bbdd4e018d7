#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace Engine {

/// A Catmull-Rom curve through points. A fraction from 0 to 1 gives each span between two points an equal share,
/// however long it is; use FractionAtDistance to move at a steady speed.
class Spline {
public:
    Spline() = default;
    explicit Spline(std::vector<Vector3> points, bool closed = false);

    const std::vector<Vector3>& Points() const { return _points; }
    bool IsClosed() const { return _closed; }
    double FractionOfPoint(int index) const;

    Vector3 Position(double fraction) const;
    /// The unit direction of travel.
    Vector3 Direction(double fraction) const;

    float Length() const { return _distances.empty() ? 0 : _distances.back(); }
    float DistanceAtFraction(double fraction) const;
    double FractionAtDistance(float distance) const;

private:
    /// One span's polynomial, and a place on it.
    struct Cubic {
        Vector3 constant, linear, square, cube;
        float t;
    };

    Cubic CubicAt(double fraction) const;
    int SpanCount() const;
    Vector3 ControlPoint(int index) const;

    std::vector<Vector3> _points;
    bool _closed = false;
    std::vector<float> _distances; ///< From the start, at evenly spaced fractions.
};

/// Between `p1` and `p2`, on the centripetal Catmull-Rom curve through four points, in the Barry-Goldman form: the
/// knots are the square roots of the distances, and never shorter than `shortestKnot`, so that equal points do not
/// divide by zero. `u` runs from 0 at `p1` to 1 at `p2`.
Vector3 CentripetalCatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u, float shortestKnot);

} // namespace Engine
