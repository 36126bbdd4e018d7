/*
 * Turns the virtual cameras into one picture. Once a frame CameraRig calls Direct, which asks for
 * the top camera, pushes a shot when that differs from the live one, mixes the shots and writes
 * the result to the node and its Camera. The shots are kept oldest first: the last belongs to the
 * live camera, and the first has always finished its blend once they have been advanced.
 */
#include "engine/animation/cameras/CameraBrain.h"

#include "engine/animation/cameras/CameraRig.h"
#include "engine/render/Camera.h"

namespace Engine {
namespace {

// The dutch is mixed as a plain number here and becomes a roll only in Direct.
CameraState Between(const CameraState& from, const CameraState& to, float t) {
    // Turning by heading and pitch keeps the horizon level, which the shortest rotation would not.
    const Vector3 a = EulerAngles(from.rotation), b = EulerAngles(to.rotation);
    return {Lerp(from.position, to.position, t),
            Euler(LerpAngle(a.x, b.x, t), LerpAngle(a.y, b.y, t), LerpAngle(a.z, b.z, t)),
            {Lerp(from.lens.fieldOfView, to.lens.fieldOfView, t), Lerp(from.lens.dutch, to.lens.dutch, t)}};
}

// An empty name fits even a destroyed camera, passed as null; a given name does not.
bool Fits(const std::string& name, const VirtualCamera* camera) {
    return name.empty() || (camera && camera->GetNode().Name() == name);
}

} // namespace

REGISTER_COMPONENT(CameraBrain);

void CameraBlend::Describe(Fields& f) {
    f("seconds", seconds);
    f("curve", curve);
}

void CameraBrain::CustomBlend::Describe(Fields& f) {
    f("from", from);
    f("to", to);
    // Puts the blend's fields beside `from` and `to` instead of nesting them, so their names must
    // stay distinct.
    blend.Describe(f);
}

void CameraBrain::Describe(Fields& f) {
    f("defaultBlend", defaultBlend);
    f("customBlends", customBlends);
}

void CameraBrain::OnEnable() {
    CameraRig::Current()._brains.push_back(this);
}

void CameraBrain::OnDisable() {
    std::erase(CameraRig::Current()._brains, this);
    // Enabling the brain again then starts with a cut.
    _shots.clear();
}

void CameraBrain::Direct(const CameraRig& rig, float seconds) {
    VirtualCamera* wanted = rig.TopCamera(LiveCamera().Get());
    // When no virtual camera is enabled, the last shot stays on.
    if (wanted && LiveCamera() != wanted) SwitchTo(*wanted, rig);
    if (_shots.empty()) return;

    const CameraState state = AdvanceShots(seconds);
    // The jolt is applied in the axes before the roll, so the dutch does not tilt its direction.
    GetNode().SetPositionAndRotation(state.position + state.rotation * rig.ImpulseOffset(),
                                     state.rotation * AngleAxis(state.lens.dutch, Axis::Forward));
    if (auto* camera = GetNode().Get<Camera>()) camera->fieldOfView = state.lens.fieldOfView;
}

void CameraBrain::SwitchTo(VirtualCamera& camera, const CameraRig& rig) {
    // The first shot has nothing to blend from, so it cuts and the hook is not asked. AdvanceShots
    // relies on this first blend of zero seconds.
    CameraBlend blend = CameraBlend::Cut();
    if (!_shots.empty()) {
        const VirtualCamera* from = LiveCamera().Get();
        blend = AuthoredBlend(from, camera);
        // Held here because a hook may uninstall itself.
        if (const auto hook = rig.blendOverride) blend = (*hook)(from, camera, std::move(blend));
    }
    _shots.push_back({camera, camera.State(), std::move(blend)});
}

CameraBlend CameraBrain::AuthoredBlend(const VirtualCamera* from, const VirtualCamera& to) const {
    // The first fit wins, so entries with names must come before those with empty ones.
    for (const CustomBlend& custom : customBlends)
        if (Fits(custom.from, from) && Fits(custom.to, &to)) return custom.blend;
    return defaultBlend;
}

// Each shot is laid over the mix of those before it. With A arrived, B halfway and C just begun, C
// blends in from the mix of A and B, so a switch during a blend does not jump. The first shot has
// always arrived, which gives `shown` its starting value.
CameraState CameraBrain::AdvanceShots(float seconds) {
    CameraState shown;
    auto lastArrived = _shots.begin();
    for (auto shot = _shots.begin(); shot != _shots.end(); ++shot) {
        // A disabled or destroyed camera keeps its last state, and the blend leaves from there.
        if (shot->camera && shot->camera->IsActiveAndEnabled()) shot->state = shot->camera->State();
        shot->elapsed += seconds;
        if (shot->elapsed >= shot->blend.seconds) {
            shown = shot->state;
            lastArrived = shot;
        } else {
            shown = Between(shown, shot->state, shot->blend.curve.Evaluate(shot->elapsed / shot->blend.seconds));
        }
    }
    // An arrived shot hides everything before it, so the older ones can go.
    _shots.erase(_shots.begin(), lastArrived);
    return shown;
}

} // namespace Engine
