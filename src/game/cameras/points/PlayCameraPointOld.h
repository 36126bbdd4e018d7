#pragma once

#include "game/cameras/points/CameraPoint.h"

namespace Vostrelin {

class PigController;

/// The first flight camera: it trails the pig along its path and looks at a point ahead of it, and swings round
/// slowly while the player steers. The camera scope leaves it out; the developer panel puts it in place of the flight
/// camera, to compare the two.
class PlayCameraPointOld final : public CameraPointOf<PlayState> {
public:
    /// Follows the pig and looks at the point ahead of it.
    void SetPig(PigController& pig);
    const Ref<Node>& LookTarget() const { return _lookTarget; }

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    /// The path's direction, and the up that goes with it.
    std::pair<Vector3, Vector3> PathFrame() const;

    Vector3 _cameraOffset{0, 3, -8};
    float _lookAheadDistance = 12;
    float _verticalDotThreshold = 0.95f;
    float _inputDeadzone = 0.05f;

    Ref<PigController> _pig;
    Ref<Node> _lookTarget;
};

} // namespace Vostrelin
