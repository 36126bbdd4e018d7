#pragma once

#include "game/cameras/points/CameraPoint.h"

namespace Vostrelin {

/// The pet room's camera: its authored pose, plus the offset and rotation that the pet's scenes ask for.
class TamagochiCameraPoint final : public CameraPointOf<TamagochiState> {
public:
    Vector3 BasePosition();
    Quaternion BaseRotation();

    void SetFollowOffset(Vector3 offset, Quaternion rotation);
    void SetFollowOffsetImmediate(Vector3 offset, Quaternion rotation);
    void ResetFollowOffset() { SetFollowOffset(Vector3{0}, BaseRotation()); }
    void ResetFollowOffsetImmediate() { SetFollowOffsetImmediate(Vector3{0}, BaseRotation()); }

    void Describe(Fields& f) override;

private:
    void LateUpdate() override;
    void CaptureBase();

    float _followSmoothTime = 0.35f;
    float _extraPitchDeg = 2;

    bool _baseCaptured = false;
    Vector3 _basePosition{0};
    Quaternion _baseRotation{1, 0, 0, 0};
    Vector3 _targetOffset{0};
    Quaternion _targetRotation{1, 0, 0, 0};
    Vector3 _followVelocity{0};
};

} // namespace Vostrelin
