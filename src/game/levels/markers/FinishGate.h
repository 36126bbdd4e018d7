#pragma once

#include "game/common/Game.h"

#include <span>

namespace Engine {
class BoxCollider;
}

namespace Vostrelin {

/// A finish box as it stood when the level was set up. The flight step tests the segment that it moved along.
class FinishGate {
public:
    explicit FinishGate(const BoxCollider& box);

    /// One for every enabled trigger box tagged "Finish" on the active nodes of the level.
    static std::vector<FinishGate> Collect(const Node& levelRoot);

    /// Touching a face, or lying inside, counts.
    bool IsCrossedBy(const Vector3& from, const Vector3& to) const;
    /// The world z of the gate's middle plane at that x and y; nothing for a gate that stands along the flight.
    std::optional<float> TryGetFinishZ(const Vector3& position) const;

    /// Metres from the start to the first gate; `targetDistance` when there is none, or it is behind the start.
    static float FinishDistanceAt(std::span<const FinishGate> gates, const Vector3& position, float distanceMultiplier,
                                  float targetDistance);
    /// In the box's own space.
    static bool SegmentIntersectsBox(const Vector3& a, const Vector3& b, const Vector3& halfSize);

private:
    Vector3 ToBox(const Vector3& world) const;

    Matrix4 _worldToLocal;
    Vector3 _center;
    Vector3 _halfSize;
    bool _facesFlight;
};

} // namespace Vostrelin
