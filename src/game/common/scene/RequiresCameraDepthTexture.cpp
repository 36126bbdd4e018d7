/*
 * Counts the enabled components in one shared system, so that the camera's flag is set by the
 * first to be enabled and cleared when the last is disabled.
 */
#include "game/common/scene/RequiresCameraDepthTexture.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace Vostrelin {
namespace {

REGISTER_COMPONENT(RequiresCameraDepthTexture);

struct DepthTextureUsers : System {
    int count = 0;
};

} // namespace

void RequiresCameraDepthTexture::Apply(bool required) {
    // Without a main camera nothing is set, though the count still changes.
    if (Camera* camera = Camera::Main()) camera->requiresDepthTexture = required;
}

void RequiresCameraDepthTexture::OnEnable() {
    if (GetSystem<DepthTextureUsers>().count++ == 0) Apply(true);
}

void RequiresCameraDepthTexture::OnDisable() {
    int& count = GetSystem<DepthTextureUsers>().count;
    // Held at zero, so that the next enable is again seen as the first.
    count = std::max(count - 1, 0);
    if (count == 0) Apply(false);
}

} // namespace Vostrelin
