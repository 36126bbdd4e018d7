/*
 * Eases the camera towards a base pose plus a requested offset. The base is captured once, at the
 * first call that needs it, and until then LateUpdate leaves the camera alone. Offsets are
 * relative to the base position, while rotations are absolute and replace the base rotation.
 */
#include "game/cameras/points/TamagochiCameraPoint.h"

#include "engine/animation/cameras/VirtualCamera.h"

namespace Vostrelin {
namespace {

constexpr float RestDistance = 0.001f;
constexpr float RestDegrees = 0.01f;
constexpr float SameRotationDot = 0.999999f;
constexpr float MinSmoothTime = 0.0001f;

} // namespace

REGISTER_COMPONENT(TamagochiCameraPoint);

void TamagochiCameraPoint::Describe(Fields& f) {
    CameraPoint::Describe(f);
    f("_followSmoothTime", _followSmoothTime);
    f("_extraPitchDeg", _extraPitchDeg);
}

Vector3 TamagochiCameraPoint::BasePosition() {
    CaptureBase();
    return _basePosition;
}

Quaternion TamagochiCameraPoint::BaseRotation() {
    CaptureBase();
    return _baseRotation;
}

void TamagochiCameraPoint::SetFollowOffset(Vector3 offset, Quaternion rotation) {
    // The capture must come first, since it writes _targetRotation and would otherwise overwrite
    // the request.
    CaptureBase();
    _targetOffset = offset;
    _targetRotation = rotation;
}

void TamagochiCameraPoint::SetFollowOffsetImmediate(Vector3 offset, Quaternion rotation) {
    SetFollowOffset(offset, rotation);
    // Speed left from an earlier easing would carry the camera past the pose it has just jumped
    // to.
    _followVelocity = VectorZero;
    GetVirtualCamera().GetNode().SetPositionAndRotation(_basePosition + offset, rotation);
}

void TamagochiCameraPoint::CaptureBase() {
    if (std::exchange(_baseCaptured, true)) return;
    const Node& camera = GetVirtualCamera().GetNode();
    _basePosition = camera.Position();
    // Setting the target as well means that merely reading the base starts an easing towards the
    // pitched rotation.
    _targetRotation = _baseRotation = camera.Rotation() * AngleAxis(_extraPitchDeg, Axis::Right);
}

void TamagochiCameraPoint::LateUpdate() {
    if (!_baseCaptured) return;
    Node& camera = GetVirtualCamera().GetNode();
    const Vector3 target = _basePosition + _targetOffset;
    // Rotations this close count as one, as they do for the rest of the rig.
    const bool turned = Dot(camera.Rotation(), _targetRotation) > SameRotationDot ||
                        Angle(camera.Rotation(), _targetRotation) < RestDegrees;
    if (Distance(camera.Position(), target) < RestDistance && turned) return;
    // The smooth time becomes a rate, 0.35 s giving about 2.9 per second; the floor keeps a zero
    // time from dividing by zero.
    const float turn = DampFactor(1 / std::max(_followSmoothTime, MinSmoothTime), Time::DeltaTime());
    camera.SetPositionAndRotation(
        SmoothDamp(camera.Position(), target, _followVelocity, _followSmoothTime, Time::DeltaTime()),
        Slerp(camera.Rotation(), _targetRotation, turn));
}

} // namespace Vostrelin
