/*
 * Registers the points in the order the search returns them, so of two with one state the later
 * stays.
 */
#include "game/cameras/CameraScope.h"

#include "game/cameras/CameraController.h"
#include "game/cameras/points/CameraPoint.h"

namespace Vostrelin {

REGISTER_COMPONENT(CameraScope);

void CameraScope::Construct() {
    for (CameraPoint* point : GetNode().GetAllInChildren<CameraPoint>())
        _camera->RegisterCameraPoint(*point);
}

} // namespace Vostrelin
