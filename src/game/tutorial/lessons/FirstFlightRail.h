#pragma once

#include "engine/core/Math.h"

#include <span>
#include <vector>

namespace Vostrelin {

/// A centripetal Catmull-Rom curve through two or more points, kept as a polyline and walked by length.
class FirstFlightRail {
public:
    struct Place {
        Engine::Vector3 point;
        Engine::Vector3 tangent;
    };

    explicit FirstFlightRail(std::span<const Engine::Vector3> controlPoints);

    float Length() const { return _lengths.back(); }
    /// Held at both ends.
    Place Sample(float distance) const;

private:
    void Add(Engine::Vector3 point);

    std::vector<Engine::Vector3> _points;
    /// From the first point to each.
    std::vector<float> _lengths;
};

} // namespace Vostrelin
