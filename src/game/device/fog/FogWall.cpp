#include "game/device/fog/FogWall.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"

namespace Vostrelin {
namespace {

/// A camera whose up is flatter than this looks straight down or up, and sees no horizon.
constexpr float MinUpY = 0.05f;
constexpr float FarClipShare = 0.98f;
constexpr float EdgePerDistance = 4;

} // namespace

REGISTER_COMPONENT(FogWall);

void FogWall::Describe(Fields& f) {
    f("_topOffset", _topOffset);
    f("_FadeFraction", _fadeFraction);
    f.Require(_fadeFraction > 0, "_FadeFraction must be positive");
}

void FogWall::Start() {
    _renderer = GetNode().Require<Renderer>();
    _renderer->SetEnabled(false);
    _renderer->material.uvScale.y = 1 / _fadeFraction;
    if (Camera* camera = Camera::Main()) camera->beforeRender.Subscribe(this, &FogWall::Place);
}

void FogWall::Place() {
    const Camera& camera = *Camera::Main();
    const Fog& fog = Rendering::Settings().atmosphere.fog;
    const Vector3 eye = camera.GetNode().Position(), forward = camera.GetNode().Forward();
    const Quaternion rotation = LookRotation(forward);
    const Vector3 up = rotation * Axis::Up;
    _renderer->SetEnabled(IsActiveAndEnabled() && up.y > MinUpY && fog.enabled);
    if (!_renderer->IsEnabled()) return;

    const float distance = std::min(fog.end, FarClipShare * camera.farClip);
    const float edge = EdgePerDistance * distance;
    const Vector3 centre = eye + distance * forward;
    const float toLine = (eye.y + _topOffset - centre.y) / up.y;
    GetNode().SetPositionAndRotation(centre + (toLine + edge * (_fadeFraction - 0.5f)) * up, rotation);
    GetNode().SetLocalScale({edge, edge, 1});
    _renderer->material.color = fog.color;
}

} // namespace Vostrelin
