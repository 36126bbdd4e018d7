/*
 * Finds where a flight meets the finish boxes of a level. Collect copies each matching box into a
 * gate as a matrix, a centre and a half size, so later tests need no collider. World points pass
 * through ToBox, which puts the box's centre at the origin; there a crossing is a segment against
 * a symmetric box, and the middle plane is simply z = 0.
 */
#include "game/levels/markers/FinishGate.h"

#include "engine/physics/BoxCollider.h"

namespace Vostrelin {
namespace {

constexpr std::string_view FinishTag = "Finish";
/// The share of a box's z axis that must lie along the course for it to stand across the flight.
constexpr float MinFacingShare = 0.05f;
constexpr float ParallelEpsilon = 1e-6f;

} // namespace

FinishGate::FinishGate(const BoxCollider& box)
    : _worldToLocal(box.GetNode().WorldToLocal()), _center(box.Center()), _halfSize(glm::abs(box.Size()) * 0.5f) {
    // The matrix is stored by columns, so this gathers its third row: how local z changes along
    // each world axis. Its z part over its length is the cosine of the angle to the course.
    const Vector3 depthAxis(_worldToLocal[0].z, _worldToLocal[1].z, _worldToLocal[2].z);
    _facesFlight = std::abs(depthAxis.z) >= MinFacingShare * glm::length(depthAxis);
}

std::vector<FinishGate> FinishGate::Collect(const Node& levelRoot) {
    std::vector<FinishGate> gates;
    for (const BoxCollider* box : levelRoot.GetAllInChildren<BoxCollider>())
        if (box->IsEnabled() && box->IsTrigger() && box->GetNode().HasTag(FinishTag)) gates.emplace_back(*box);
    return gates;
}

Vector3 FinishGate::ToBox(const Vector3& world) const {
    return Vector3(_worldToLocal * Vector4(world, 1)) - _center;
}

bool FinishGate::IsCrossedBy(const Vector3& from, const Vector3& to) const {
    return SegmentIntersectsBox(ToBox(from), ToBox(to), _halfSize);
}

std::optional<float> FinishGate::TryGetFinishZ(const Vector3& position) const {
    if (!_facesFlight) return std::nullopt;
    // Local z grows by `_worldToLocal[2].z` for each metre of world z. For an unrotated gate at z
    // 200 with scale 2, the start at z 0 has local z -100 and the divisor is 0.5, which gives 200.
    // A gate along the flight would bring the divisor near zero, hence the test above.
    return position.z - ToBox(position).z / _worldToLocal[2].z;
}

float FinishGate::FinishDistanceAt(std::span<const FinishGate> gates, const Vector3& position, float distanceMultiplier,
                                   float targetDistance) {
    std::optional<float> first;
    for (const FinishGate& gate : gates)
        if (const auto z = gate.TryGetFinishZ(position); z && (!first || *z < *first)) first = z;
    // An empty optional compares below 0, so having no gate takes the fallback as well.
    return first > 0 ? *first * distanceMultiplier : targetDistance;
}

bool FinishGate::SegmentIntersectsBox(const Vector3& a, const Vector3& b, const Vector3& halfSize) {
    // `enter` and `leave` bound the share of the segment that is inside the slabs of all axes
    // tested so far. On one axis, going from -3 to 1 with half size 1 gives 0.5 to 1.
    float enter = 0;
    float leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const float step = b[axis] - a[axis];
        // A segment parallel to this slab never meets its faces, and dividing by its step would
        // blow up; it only has to lie between them.
        if (std::abs(step) < ParallelEpsilon) {
            if (std::abs(a[axis]) > halfSize[axis]) return false;
            continue;
        }
        const float near = (-halfSize[axis] - a[axis]) / step;
        const float far = (halfSize[axis] - a[axis]) / step;
        enter = std::max(enter, std::min(near, far));
        leave = std::min(leave, std::max(near, far));
        if (enter > leave) return false;
    }
    return true;
}

} // namespace Vostrelin
