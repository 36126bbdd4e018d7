/*
 * Switches a game state's shot on and off through its virtual camera's priority, 10 or 0.
 */
#include "game/cameras/points/CameraPoint.h"

#include "engine/animation/cameras/VirtualCamera.h"

namespace Vostrelin {
namespace {
constexpr int LivePriority = 10;
}

REGISTER_COMPONENT(LobbyCameraPoint);
REGISTER_COMPONENT(CompleteLevelCameraPoint);
REGISTER_COMPONENT(BuffChestCameraPoint);

void CameraPoint::Describe(Fields& f) {
    f.Optional("_virtualCamera", _virtualCamera);
}

void CameraPoint::OnCreate() {
    if (!_virtualCamera) _virtualCamera = GetNode().Require<VirtualCamera>();
    // A point starts inactive, whatever priority was authored on its camera.
    Deactivate();
}

void CameraPoint::Activate() {
    _virtualCamera->priority = LivePriority;
}

void CameraPoint::Deactivate() {
    _virtualCamera->priority = 0;
}

} // namespace Vostrelin
