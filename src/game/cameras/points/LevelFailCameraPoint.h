#pragma once

#include "game/cameras/points/CameraPoint.h"

namespace Vostrelin {

/// Frames the marker at which an ordinary flight ended.
class LevelFailCameraPoint final : public CameraPointOf<LevelFailState> {
public:
    void ApplyCubeFraming() { ApplyFraming(_cubeFollowOffset, _cubeTrackedOffset); }
    /// For an ending at the record flag rather than the dice.
    void ApplyFlagFraming() { ApplyFraming(_flagFollowOffset, _flagTrackedOffset); }
    void ApplyFraming(Vector3 followOffset, Vector3 trackedOffset);

    void Describe(Fields& f) override;

private:
    Vector3 _cubeFollowOffset{0, 12, -22};
    Vector3 _cubeTrackedOffset{0, 5, 0};
    Vector3 _flagFollowOffset{0, 12, -22};
    Vector3 _flagTrackedOffset{0, 5, 0};
};

} // namespace Vostrelin
