/*
 * Finds the main camera on first use, keeps its node, and looks again once that node is gone.
 */
#include "game/common/scene/LookAtCamera.h"

#include "engine/render/Camera.h"

namespace Vostrelin {

REGISTER_COMPONENT(LookAtCamera);

void LookAtCamera::LateUpdate() {
    if (!_camera) {
        const Camera* main = Camera::Main();
        if (!main) return;
        _camera = main->GetNode();
    }
    const Vector3 eye = _camera->Position();
    // The eye mirrored through the node: with the node at x = 3 and the eye at 10, it looks at -4.
    GetNode().LookAt(toogleRotation ? 2.0f * GetNode().Position() - eye : eye);
}

} // namespace Vostrelin
