/*
 * Films one pig into a texture with a camera that stays off until a target is given. RenderInto
 * must come first: it fits the field of view, aims the camera and stores that shot, which CloseUp
 * then measures from and PullBack returns to. Around each draw of this camera the shared fog and
 * sun are swapped for the arena's own and put back, so other cameras don't see the change.
 */
#include "game/pet/battles/MogBattleArena.h"

#include "engine/animation/Tweens.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Rendering.h"
#include "engine/render/Texture.h"
#include "game/device/light/LightService.h"

namespace Vostrelin {

REGISTER_COMPONENT(MogBattleArena);

namespace {

constexpr float Pi = 3.14159265358979f;

float Radians(float degrees) {
    return degrees * Pi / 180;
}

float Degrees(float radians) {
    return radians * 180 / Pi;
}

} // namespace

void MogBattleArena::Describe(Fields& f) {
    f.Optional("_light", _light);
    f.Optional("_fog", _fog);
    f.Optional("_fogColor", _fogColor);
    f.Optional("_fogStart", _fogStart);
    f.Optional("_fogEnd", _fogEnd);
    f("_pigSpot", _pigSpot);
    f("_camera", _camera);
    f.Optional("_pigViewportX", _pigViewportX);
    f.Optional("_framedAspect", _framedAspect);
    f.Optional("_closeUpFill", _closeUpFill);
}

void MogBattleArena::Construct() {
    _camera->beforeRender.Subscribe(this, &MogBattleArena::BeforeRender);
    _camera->afterRender.Subscribe(this, &MogBattleArena::AfterRender);
    _camera->SetEnabled(false);
}

void MogBattleArena::OnDestroy() {
    if (!_camera) return;
    _camera->beforeRender.Unsubscribe(this);
    _camera->afterRender.Unsubscribe(this);
}

Vector3 MogBattleArena::CameraPosition() const {
    return _camera->GetNode().Position();
}

// Pitch and yaw are measured relative to _cover, the rotation the camera had before RenderInto
// turned it. A look within the limits comes back unchanged, roll included; otherwise it is rebuilt
// upright from the clamped angles.
Quaternion MogBattleArena::KeepInCover(Quaternion look, float aspect) const {
    const float h = _camera->fieldOfView / 2;
    const float w = Degrees(std::atan(std::tan(Radians(h)) * aspect));
    const Vector3 forward = Inverse(_cover) * (look * Vector3(0, 0, 1));
    const float pitch = Degrees(std::asin(std::clamp(forward.y, -1.f, 1.f)));
    const float yaw = Degrees(std::atan2(forward.x, forward.z));
    // What the view leaves free of the cover: with a field of view of 40 degrees, 24.5 - 20 leaves
    // 4.5 degrees up or down. A view larger than the cover gets 0 and looks straight ahead.
    const float pitchLimit = std::max(0.f, CoverHalfHeight - h);
    const float yawLimit = std::max(0.f, CoverHalfWidth - w);
    const float clampedPitch = std::clamp(pitch, -pitchLimit, pitchLimit);
    const float clampedYaw = std::clamp(yaw, -yawLimit, yawLimit);
    if (clampedPitch == pitch && clampedYaw == yaw) return look;
    // The pitch is negated because a positive turn about x tips the view down, while pitch was
    // measured upwards.
    const Vector3 direction = _cover * (Euler(-clampedPitch, clampedYaw, 0) * Vector3(0, 0, 1));
    return LookRotation(direction, Vector3(0, 1, 0));
}

void MogBattleArena::RenderInto(std::shared_ptr<Texture> target) {
    Node& node = _camera->GetNode();
    const float aspect = static_cast<float>(target->Width()) / static_cast<float>(std::max(1, target->Height()));
    // Read before the node is turned below, since KeepInCover measures from it.
    _cover = node.Rotation();
    // A texture narrower than _framedAspect gets a taller view, so the width in shot stays the
    // same: 1.125 against 0.75 multiplies the tangent by 1.5. The next line caps it at the cover.
    float t = std::tan(Radians(_camera->fieldOfView / 2)) * std::max(1.f, _framedAspect / aspect);
    t = std::min({t, std::tan(Radians(CoverHalfHeight)), std::tan(Radians(CoverHalfWidth)) / aspect});
    _camera->fieldOfView = Degrees(2 * std::atan(t));
    // Turns the camera so that what stood in the middle lands at _pigViewportX: for 0.32 the
    // tangent is 0.36 of the half width, which is 0.18 of the full width from the centre.
    const float yaw = Degrees(std::atan(aspect * t * (0.5f - _pigViewportX) * 2));
    node.SetRotation(KeepInCover(Euler(0, yaw, 0) * _cover, aspect));
    _camera->target = std::move(target);
    _camera->SetEnabled(true);
    _shotPosition = node.Position();
    _shotRotation = node.Rotation();
}

void MogBattleArena::CloseUp(const Bounds& pig) {
    Node& node = _camera->GetNode();
    const float aspect = _camera->Aspect();
    const Vector3 v = _shotPosition - pig.center;
    const Quaternion rotation = KeepInCover(LookRotation(-v, Vector3(0, 1, 0)), aspect);
    // The angle by which clamping turned the view off the pig. It is taken from the half angle
    // below, so an off-centre pig is filmed from further away.
    const float cost = std::acos(std::clamp(Dot(rotation * Vector3(0, 0, 1), Normalized(-v)), -1.f, 1.f));
    Tweens::Kill(node);
    const float half = std::max(0.1f, Radians(_camera->fieldOfView / 2) - cost);
    const Vector3 extent = pig.extents;
    // Far enough for the larger extent to fill _closeUpFill of the view, yet at most 0.8 of the
    // shot's distance, so that PullBack still has a way to go.
    const float distance = std::min(
        std::max(extent.y, std::max(extent.x, extent.z) / aspect) / (_closeUpFill * std::tan(half)), 0.8f * Length(v));
    node.SetPosition(pig.center + Normalized(v) * distance);
    node.SetRotation(rotation);
}

Tween MogBattleArena::PullBack(float seconds) {
    Node& node = _camera->GetNode();
    Tweens::Kill(node);
    return Tweens::Sequence()
        .SetLink(*this)
        .Join(Tweens::Move(node, _shotPosition, seconds).SetEase(Ease::InOutCubic))
        .Join(Tweens::Rotate(node, _shotRotation, seconds).SetEase(Ease::InOutCubic));
}

void MogBattleArena::BeforeRender() {
    Fog& fog = Rendering::Settings().atmosphere.fog;
    _savedFog = fog;
    fog.enabled = _fog;
    fog.mode = FogMode::Linear;
    fog.color = _fogColor;
    fog.start = _fogStart;
    fog.end = _fogEnd;

    ResolveLight();
    _savedLight.clear();
    if (!_sun) return;
    // Each value is read just before its own override is applied, so a second override of the same
    // property saves the first one's result. AfterRender therefore writes back from last to first.
    for (const auto& change : _overrides) {
        _savedLight.push_back(change->ReadCurrent(*_sun));
        change->Apply(*_sun);
    }
}

void MogBattleArena::AfterRender() {
    Rendering::Settings().atmosphere.fog = _savedFog;
    if (!_sun) return;
    for (size_t i = _savedLight.size(); i-- > 0;)
        _overrides[i]->WriteValue(*_sun, _savedLight[i]);
    _savedLight.clear();
}

void MogBattleArena::ResolveLight() {
    if (std::exchange(_lightResolved, true)) return;
    if (_light) _overrides = _light->ToOverridesSet().Overrides();
    _sun = LightService::FindSceneLight();
}

} // namespace Vostrelin
