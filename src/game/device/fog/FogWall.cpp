#include "game/device/fog/FogWall.h"

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Rendering.h"

namespace Vostrelin {
namespace {

/// A camera whose up is flatter than this looks straight down or up, and sees no horizon.
constexpr float MinUpY = 0.05f;
constexpr float FarClipShare = 0.98f;
constexpr float EdgePerDistance = 4;
/// Below the haze's own line, by this many degrees more, the wall is left out.
constexpr float SpareDegrees = 1;
constexpr int BisectionSteps = 16;
/// How far the band's foot may move before its mesh is made again, as a share of the wall's height.
constexpr float BandTolerance = 1e-4f;

/// Whether what the wall hides low down would look as it does: everything beyond the fog's end in its colour, and the
/// sky behind in the haze of that colour.
bool HazeBelowMatches(const Camera& camera, const Atmosphere& atmosphere, float distance) {
    const Fog& fog = atmosphere.fog;
    const CustomFogVolume& mist = atmosphere.customFog;
    return fog.mode == FogMode::Linear && distance >= fog.end && camera.background == Background::Sky &&
           atmosphere.sky && !(mist.IsActive() && mist.applySkyFog);
}

} // namespace

REGISTER_COMPONENT(FogWall);

void FogWall::Describe(Fields& f) {
    f("_topOffset", _topOffset);
    f("_FadeFraction", _fadeFraction);
    f.Require(_fadeFraction > 0, "_FadeFraction must be positive");
}

void FogWall::OnCreate() {
    _renderer = GetNode().Require<MeshRenderer>();
    _renderer->SetEnabled(false);
    _band = std::make_shared<Mesh>(Mesh::Quad());
    _renderer->SetMesh(_band);
}

void FogWall::OnEnable() {
    GetSystem<RenderSystem>().beforeRender.Subscribe(this, &FogWall::Place);
}

void FogWall::OnDisable() {
    GetSystem<RenderSystem>().beforeRender.Unsubscribe(this);
    // Left where it stood last, it would hang in the view as the camera moves on.
    if (_renderer) _renderer->SetEnabled(false);
}

void FogWall::Place() {
    const Camera* main = Camera::Main();
    if (!main) return _renderer->SetEnabled(false);
    const Camera& camera = *main;
    const Atmosphere& atmosphere = Rendering::Settings().atmosphere;
    const Fog& fog = atmosphere.fog;
    const Vector3 eye = camera.GetNode().Position(), forward = camera.GetNode().Forward();
    const Quaternion rotation = LookRotation(forward);
    const Vector3 up = rotation * Axis::Up;
    _renderer->SetEnabled(up.y > MinUpY && fog.enabled);
    if (!_renderer->IsEnabled()) return;

    // Heights on the wall are measured along `up` from the middle of the view.
    const float distance = std::min(fog.end, FarClipShare * camera.farClip);
    const float edge = EdgePerDistance * distance;
    const float line = (eye.y + _topOffset - (eye.y + distance * forward.y)) / up.y;
    const float middle = line + edge * _fadeFraction - 0.5f * edge;
    GetNode().SetPositionAndRotation(eye + distance * forward + middle * up, rotation);
    GetNode().SetLocalScale({edge, edge, 1});
    _renderer->material.uvScale.y = 1 / _fadeFraction;
    _renderer->material.color = fog.color;

    const float top = middle + 0.5f * edge;
    float bottom = middle - 0.5f * edge;
    if (HazeBelowMatches(camera, atmosphere, distance)) {
        // The wall is drawn down to where its lowest point in view, at a corner, sinks below the haze's line.
        const float halfHeight = std::tan(0.5f * camera.fieldOfView * DegToRad);
        const float aside = distance * halfHeight * std::sqrt(1 + camera.Aspect() * camera.Aspect());
        const float slope = std::tan((Sky::SkylineBase - SpareDegrees) * DegToRad);
        const Vector3 right = rotation * Axis::Right;
        const auto seen = [&](float height) {
            const Vector3 toPoint = distance * forward + aside * right + height * up;
            return toPoint.y >= slope * Length(Vector2(toPoint.x, toPoint.z));
        };
        if (!seen(top)) return _renderer->SetEnabled(false);
        if (!seen(bottom)) {
            float high = top;
            for (int step = 0; step < BisectionSteps; ++step) {
                const float half = 0.5f * (bottom + high);
                (seen(half) ? high : bottom) = half;
            }
        }
    }
    DrawDownTo((bottom - middle) / edge);
}

void FogWall::DrawDownTo(float low) {
    // Only the band from `low` to the top of the unit quad is drawn; its uvs go on as the whole quad's would.
    if (std::abs(_band->positions[0].y - low) < BandTolerance) return;
    for (const int corner : {0, 3}) {
        _band->positions[corner].y = low;
        _band->uvs[corner].y = 0.5f - low;
    }
    _band->MarkChanged();
}

} // namespace Vostrelin
