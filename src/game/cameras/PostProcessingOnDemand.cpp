/*
 * Decides anew in each late tick whether the main camera needs post-processing: when forced, when
 * saturation is not zero, or when altitude fog is active.
 */
#include "game/cameras/PostProcessingOnDemand.h"

#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"

namespace Vostrelin {

void PostProcessingOnDemand::LateTick() {
    const RenderSettings& settings = Rendering::Settings();
    if (Camera* camera = Camera::Main())
        camera->postProcessing = ForceEnabled || settings.saturation != 0 || settings.atmosphere.altitudeFog.IsActive();
}

} // namespace Vostrelin
