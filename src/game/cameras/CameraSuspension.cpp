/*
 * Suspend switches off the enabled cameras outside the stage's subtree and remembers just those,
 * so Resume leaves alone a camera that was already off.
 */
#include "game/cameras/CameraSuspension.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace Vostrelin {

void CameraSuspension::Suspend(const Node& stage) {
    _cameras.clear();
    for (Camera* camera : Engine::Scene::Current().FindAll<Camera>())
        if (camera->IsEnabled() && &camera->GetNode() != &stage && !camera->GetNode().IsChildOf(stage)) {
            camera->SetEnabled(false);
            _cameras.emplace_back(camera);
        }
}

void CameraSuspension::Resume() {
    // The exchange empties the list, so a second Resume does nothing.
    for (const Ref<Camera>& camera : std::exchange(_cameras, {}))
        if (camera) camera->SetEnabled(true);
}

} // namespace Vostrelin
