/*
 * Holds poses sorted by time and blends between the two that enclose a moment. Add keeps the order
 * strictly rising, and the binary search used for both inserting and evaluating depends on it.
 */
#include "game/race/match/PoseBuffer.h"

namespace Vostrelin {

void PoseBuffer::Add(const GhostPose& pose) {
    // Poses that arrive in order, and the first one, skip the search, so FindSegment below has at
    // least one pose to look at.
    if (_poses.empty() || pose.Time > _poses.back().Time) return _poses.push_back(pose);
    const int segment = FindSegment(pose.Time);
    const float held = _poses[static_cast<size_t>(segment)].Time;
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(pose.Time), std::abs(held)), 8 * std::numeric_limits<float>::denorm_min());
    if (std::abs(pose.Time - held) < tolerance) return;
    // FindSegment also gives 0 for a time before the first pose, hence the choice to insert in
    // front.
    _poses.insert(_poses.begin() + segment + (pose.Time < held ? 0 : 1), pose);
}

int PoseBuffer::FindSegment(float time) const {
    int lo = 0;
    int hi = Count();
    // The answer stays in [lo, hi). For times 0, 1, 2, 3 and time 2.5, lo goes to 2, hi to 3, and
    // 2 is returned.
    while (lo < hi - 1) {
        const int mid = (lo + hi) / 2;
        (time >= _poses[static_cast<size_t>(mid)].Time ? lo : hi) = mid;
    }
    return lo;
}

bool PoseBuffer::TryEvaluate(float time, Vector3& position, Quaternion& rotation, bool& flying) const {
    position = VectorZero;
    rotation = NoRotation;
    flying = false;
    if (_poses.empty()) return false;
    const GhostPose* held = nullptr;
    if (_poses.size() == 1 || time <= _poses.front().Time)
        held = &_poses.front();
    else if (time >= _poses.back().Time)
        held = &_poses.back();
    if (held) {
        position = held->Position;
        rotation = held->Rotation;
        flying = held->Flying;
        return true;
    }
    // The time now lies strictly between the first and last pose, so `segment + 1` exists.
    const auto segment = static_cast<size_t>(FindSegment(time));
    const GhostPose& a = _poses[segment];
    const GhostPose& b = _poses[segment + 1];
    const float span = b.Time - a.Time;
    const float u = span > 0 ? Clamp01((time - a.Time) / span) : 0;
    position = a.Position + (b.Position - a.Position) * u;
    rotation = Slerp(a.Rotation, b.Rotation, u);
    flying = a.Flying;
    return true;
}

} // namespace Vostrelin
