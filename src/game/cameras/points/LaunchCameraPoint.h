#pragma once

#include "game/cameras/points/CameraPoint.h"

namespace Vostrelin {

/// Frames the slingshot. It backs away from its authored place as the band is pulled and as the slingshot grows.
class LaunchCameraPoint final : public CameraPointOf<LaunchState> {
public:
    /// Scales the pull-back while the stronger-slingshot booster is on.
    float BuffDistanceScale() const { return _buffDistanceScale; }
    /// The share of the view's rise that the pull-back follows: 1 backs away along the view; 0 keeps the camera's
    /// height.
    float PullRise() const { return _pullRise; }
    void SetPullRise(float share) { _pullRise = share; }

    void SetDistanceOffset(float extraDistance);
    void SetUpgradeZOffset(float upgradeOffset);
    /// A racer's seat beside the city's own slingshot; zero outside races.
    void SetSlotOffset(Vector3 offset);

    void Describe(Fields& f) override;

private:
    void Start() override { CaptureBase(); }
    void CaptureBase();
    void ApplyPosition();

    float _buffDistanceScale = 2;
    float _pullRise = 1;
    std::optional<Vector3> _baseCameraPosition;
    float _upgradeZOffset = 0;
    float _currentPullOffset = 0;
    Vector3 _slotOffset = VectorZero;
};

} // namespace Vostrelin
