/*
 * Writes a chosen framing into the virtual camera: where the body stands and which point the aim
 * tracks.
 */
#include "game/cameras/points/LevelFailCameraPoint.h"

#include "engine/animation/cameras/VirtualCamera.h"

namespace Vostrelin {

REGISTER_COMPONENT(LevelFailCameraPoint);

void LevelFailCameraPoint::Describe(Fields& f) {
    CameraPoint::Describe(f);
    f("_cubeFollowOffset", _cubeFollowOffset);
    f("_cubeTrackedOffset", _cubeTrackedOffset);
    f("_flagFollowOffset", _flagFollowOffset);
    f("_flagTrackedOffset", _flagTrackedOffset);
}

void LevelFailCameraPoint::ApplyFraming(Vector3 followOffset, Vector3 trackedOffset) {
    VirtualCamera& camera = GetVirtualCamera();
    // A camera may lack either part; that half of the framing is then left out.
    if (camera.offsetBody) camera.offsetBody->followOffset = followOffset;
    if (camera.aim) camera.aim->trackedOffset = trackedOffset;
}

} // namespace Vostrelin
