/*
 * Places the slingshot's camera from one base position and separate offsets. Each setter replaces
 * its own offset and recomputes the whole position, so repeated calls do not add up.
 */
#include "game/cameras/points/LaunchCameraPoint.h"

#include "engine/animation/cameras/VirtualCamera.h"

namespace Vostrelin {

REGISTER_COMPONENT(LaunchCameraPoint);

void LaunchCameraPoint::Describe(Fields& f) {
    CameraPoint::Describe(f);
    f("_buffDistanceScale", _buffDistanceScale);
}

void LaunchCameraPoint::SetDistanceOffset(float extraDistance) {
    _currentPullOffset = extraDistance;
    ApplyPosition();
}

void LaunchCameraPoint::SetUpgradeZOffset(float upgradeOffset) {
    _upgradeZOffset = upgradeOffset;
    ApplyPosition();
}

void LaunchCameraPoint::SetSlotOffset(Vector3 offset) {
    _slotOffset = offset;
    ApplyPosition();
}

void LaunchCameraPoint::CaptureBase() {
    // Taken once, before the first move; later the position already contains the offsets.
    if (!_baseCameraPosition) _baseCameraPosition = GetVirtualCamera().GetNode().Position();
}

void LaunchCameraPoint::ApplyPosition() {
    CaptureBase();
    Node& camera = GetVirtualCamera().GetNode();
    // With a rise of 0 and a forward of (0, -0.6, 0.8), a pull of 5 moves the camera back by 4 and
    // not up.
    const Vector3 view = camera.Forward() * Vector3{1, PullRise(), 1};
    camera.SetPosition(*_baseCameraPosition + _slotOffset - Axis::Forward * _upgradeZOffset -
                       view * _currentPullOffset);
}

} // namespace Vostrelin
