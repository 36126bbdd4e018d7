/*
 * Turns one touch into aim and a shot. Each frame moves the aim by the finger's travel and then
 * pins the staged projectile to the muzzle; letting go launches it, waits out the reload delay and
 * stages the next. `_stagedProjectile` ties these steps together: loading fills it, firing empties
 * it, and while it is empty there is nothing to hold or launch. The blend shape tweens run
 * alongside and share the mesh as their target, so that one kill stops them both.
 */
#include "game/flight/cannon/CannonController.h"

#include "engine/animation/Tweens.h"
#include "engine/platform/Input.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/flight/cannon/CannonProjectile.h"
#include "game/flight/cannon/CannonTrajectoryPreview.h"

namespace Vostrelin {

REGISTER_COMPONENT(CannonController);

void CannonController::Describe(Fields& f) {
    f("_config", _config);
    f.Optional("_barrel", _barrel);
    f.Optional("_muzzle", _muzzle);
    f.Optional("_projectilePrefab", _projectilePrefab);
    f.Optional("_trajectoryPreview", _trajectoryPreview);
    f.Optional("_cannonMesh", _cannonMesh);
    f("_blendShape0Index", _blendShape0Index);
    f("_blendShape1Index", _blendShape1Index);
    f("_chargeDuration", _chargeDuration);
    f("_fireShape1Duration", _fireShape1Duration);
    f("_shape0StartAt", _shape0StartAt);
    f("_fireShape0Duration", _fireShape0Duration);
    f("_currentAngle", _currentAngle);
    f("_currentYaw", _currentYaw);
    f("_reloadDelay", _reloadDelay);
}

void CannonController::Start() {
    ApplyBarrelPose();
    Load();
}

void CannonController::Update() {
    HandleTouch();
    HoldProjectile();
}

void CannonController::HandleTouch() {
    if (Input::Touches().empty()) return;
    const Touch& touch = Input::Touches().front();
    // Only a touch seen from its beginning sets `_aimingAt`; without it, later phases of a touch
    // neither aim nor fire.
    if (touch.phase == Touch::Phase::Began) _aimingAt = touch.position;
    if (!_aimingAt) return;
    if (touch.phase != Touch::Phase::Ended) return Aim(touch.position);
    _aimingAt.reset();
    if (_trajectoryPreview) _trajectoryPreview->Hide();
    FireAndReloadAsync().Forget();
}

void CannonController::Aim(Vector2 position) {
    // The exchange stores the new position as it reads the old one, so a drag is measured from the
    // last frame. In the frame where the touch begins it is zero, and only the preview appears.
    const Vector2 drag = position - *std::exchange(_aimingAt, position);
    _currentAngle = Clamp(_currentAngle + drag.y * _config->AngleSensitivity, _config->MinAngle, _config->MaxAngle);
    _currentYaw = Clamp(_currentYaw + drag.x * _config->YawSensitivity, _config->MinYaw, _config->MaxYaw);
    ApplyBarrelPose();
    if (_trajectoryPreview && _muzzle)
        _trajectoryPreview->UpdatePreview(_muzzle->Position(), LaunchDirection(), *_config);
}

void CannonController::ApplyBarrelPose() const {
    GetNode().SetLocalEulerAngles({0, _currentYaw, 0});
    // The pitch is negated because a positive turn about the right axis dips the nose.
    // LaunchDirection combines the same two angles and has to change along with this.
    if (_barrel) _barrel->SetLocalEulerAngles({-_currentAngle, 0, 0});
}

Vector3 CannonController::LaunchDirection() const {
    return Euler(-_currentAngle, _currentYaw, 0) * Axis::Forward;
}

Task<> CannonController::FireAndReloadAsync() {
    if (!_muzzle) co_return;
    // Emptied before the launch, or HoldProjectile would pull the shot back to the muzzle in the
    // next frame.
    const Ref<CannonProjectile> shot = std::exchange(_stagedProjectile, {});
    if (_cannonMesh) {
        // A charge that is still running would fight the recoil over the same weights.
        Tweens::Kill(*_cannonMesh);
        TweenShape(_blendShape1Index, 0, _fireShape1Duration).From(SkinnedMeshRenderer::FullWeight);
        // With the defaults this starts after 0.25 * 0.2 = 0.05 s and ends at 0.4 s, before the
        // reload at 0.5 s kills what is left of it.
        TweenShape(_blendShape0Index, 0, _fireShape0Duration)
            .From(SkinnedMeshRenderer::FullWeight)
            .SetDelay(_fireShape1Duration * _shape0StartAt);
    }
    if (shot) {
        shot->Launch(LaunchDirection(), _config->LaunchSpeed, _config->GravityScale, _config->ProjectileLifetime);
        OnProjectileFired.Raise(*shot);
    }
    co_await DelayRealtime(_reloadDelay, DestroyToken());
    // A shot at an empty barrel waits for a reload too, and must not load a second pig on top of the first.
    if (!_stagedProjectile) Load();
}

void CannonController::Load() {
    if (!_projectilePrefab || !_muzzle) return;
    _stagedProjectile = Instantiate<CannonProjectile>(_projectilePrefab);
    _stagedProjectile->Stage();
    HoldProjectile();
    if (!_cannonMesh) return;
    Tweens::Kill(*_cannonMesh);
    for (const int shape : {_blendShape0Index, _blendShape1Index})
        TweenShape(shape, SkinnedMeshRenderer::FullWeight, _chargeDuration);
}

void CannonController::HoldProjectile() const {
    // The pitch is set without the yaw, as in the projectile's own flight, which turns it about
    // one axis only.
    if (_stagedProjectile && _muzzle)
        _stagedProjectile->GetNode().SetPositionAndRotation(_muzzle->Position(), Euler(-_currentAngle, 0, 0));
}

Tween CannonController::TweenShape(int index, float weight, float seconds) const {
    // The lambdas capture the renderer itself through this reference, not the local name, so they
    // stay valid after the return.
    SkinnedMeshRenderer& mesh = *_cannonMesh;
    return Tweens::To<float>([&mesh, index] { return mesh.BlendShapeWeight(index); },
                             [&mesh, index](float value) { mesh.SetBlendShapeWeight(index, value); }, weight, seconds)
        .SetTarget(mesh);
}

} // namespace Vostrelin
