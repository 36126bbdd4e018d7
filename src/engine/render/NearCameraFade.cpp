/*
 * Scales the opacity of the renderers gathered at start by how near the camera is to the closest
 * of them, so that they fade together. Each update starts from the stored opacity, so the fading
 * never accumulates.
 */
#include "engine/render/NearCameraFade.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Engine {

REGISTER_COMPONENT(NearCameraFade);

float NearCameraFade::Shown(float distance, float from, float to, float scale) {
    // Smaller copies keep the distances: the camera still passes through them.
    const float larger = std::max(scale, 1.0f);
    // With `from` 14 and `to` 5, a distance of 9.5 gives 4.5 / 9 = 0.5; at scale 2 that takes a
    // distance of 19. The floor avoids a division by zero when both are equal.
    return std::clamp((distance - to * larger) / std::max((from - to) * larger, 1e-3f), 0.0f, 1.0f);
}

float NearCameraFade::ScaleOf(const Matrix4& localToWorld) {
    return std::max(
        {Length(Vector3(localToWorld[0])), Length(Vector3(localToWorld[1])), Length(Vector3(localToWorld[2]))});
}

void NearCameraFade::Describe(Fields& f) {
    f.Optional("_fadeFrom", _fadeFrom);
    f.Optional("_fadeTo", _fadeTo);
}

void NearCameraFade::Start() {
    // Inactive ones are included because the list is gathered only once.
    for (Renderer* renderer : GetNode().GetAllInChildren<Renderer>(Search::IncludeInactive))
        _renderers.push_back({renderer, renderer->material.opacity});
}

void NearCameraFade::LateUpdate() {
    const Camera* camera = Camera::Main();
    if (!camera || _renderers.empty()) return;
    const Vector3 eye = camera->GetNode().Position();
    float nearest = std::numeric_limits<float>::max();
    for (const Faded& faded : _renderers)
        if (faded.renderer) nearest = std::min(nearest, std::sqrt(faded.renderer->WorldBounds().SqrDistance(eye)));
    const float shown = Shown(nearest, _fadeFrom, _fadeTo);
    for (const Faded& faded : _renderers)
        if (faded.renderer) faded.renderer->material.opacity = faded.opacity * shown;
}

} // namespace Engine
