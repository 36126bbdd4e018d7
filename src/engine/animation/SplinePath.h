#pragma once

#include "engine/core/Spline.h"
#include "engine/scene/Component.h"

namespace Engine {

/// A path in the scene for cameras and props: "points" in the node's space, and "closed". Answers are in world space;
/// fractions are those of Spline. Lengths assume that the node is scaled alike on all axes.
class SplinePath : public Component {
public:
    struct Sample {
        Vector3 position;
        Quaternion rotation; ///< Facing along the path, upright.
    };
    struct Journey {
        double fraction = 0;
        float moved = 0; ///< Less than was asked for when an end was reached, also on a closed path.
    };

    void SetSpline(Spline spline) { _spline = std::move(spline); }
    int PointCount() const { return static_cast<int>(_spline.Points().size()); }
    bool IsClosed() const { return _spline.IsClosed(); }
    double FractionOfPoint(int index) const { return _spline.FractionOfPoint(index); }

    Vector3 Position(double fraction) const;
    Sample Evaluate(double fraction) const;
    float Length(double from = 0, double to = 1) const;
    /// Goes `distance` along the path from `fraction`; backward when it is negative.
    Journey Travel(double fraction, float distance) const;

    void Describe(Fields& f) override;

private:
    Spline _spline;
};

} // namespace Engine
