#pragma once

#include "game/common/Game.h"
#include "game/race/protocol/MultiplayerMessages.h"

namespace Vostrelin {

/// Received poses of one moving thing, kept in time order, and the pose between them at any moment.
class PoseBuffer {
public:
    PoseBuffer() { _poses.reserve(InitialCapacity); }

    int Count() const { return static_cast<int>(_poses.size()); }
    bool LatestFlying() const { return !_poses.empty() && _poses.back().Flying; }
    void Clear() { _poses.clear(); }
    /// A pose at (nearly) the time of one already held is dropped.
    void Add(const GhostPose& pose);
    /// Held at the first pose before it and at the newest after it, never extrapolated; false when empty.
    bool TryEvaluate(float time, Vector3& position, Quaternion& rotation, bool& flying) const;
    /// The last pose not newer than `time`, or 0 before the first.
    int FindSegment(float time) const;

private:
    static constexpr size_t InitialCapacity = 512;

    std::vector<GhostPose> _poses;
};

} // namespace Vostrelin
