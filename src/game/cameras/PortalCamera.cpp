/*
 * Start finds the portal's own camera and the player's, and LateUpdate then turns the first to
 * match the second and copies its lens. The portal camera is switched off while the entry portal
 * is too far away or not in front of the player.
 */
#include "game/cameras/PortalCamera.h"

#include "engine/render/Camera.h"

namespace Vostrelin {

REGISTER_COMPONENT(PortalCamera);

void PortalCamera::Describe(Fields& f) {
    f.Optional("playerCamera", _playerCamera);
    f.Optional("portalIn", _portalIn);
    f.Optional("portalOut", _portalOut);
    f("optimizeRendering", _optimizeRendering);
    f("maxRenderDistance", _maxRenderDistance);
}

void PortalCamera::Start() {
    // A level's template cannot refer to the main scene.
    if (!_playerCamera && Camera::Main()) _playerCamera = Camera::Main()->GetNode();
    _portalCam = GetNode().Get<Camera>();
    if (_playerCamera) _playerCam = _playerCamera->Get<Camera>();
    // LateUpdate uses this camera unchecked, so without one the component turns itself off.
    if (_portalCam) return;
    Log::Error("PortalCamera: {} has no camera", GetNode().Name());
    SetEnabled(false);
}

// The entry's inverse rotation puts the player's view into the entry's space, and the exit's
// rotation brings it back to the world. With yaws of 90 for the entry, 0 for the exit and 120 for
// the player, the camera gets 30.
void PortalCamera::LateUpdate() {
    if (!_playerCamera || !_portalIn || !_portalOut) return;
    _portalCam->SetEnabled(!_optimizeRendering || IsWorthRendering());
    if (!_portalCam->IsEnabled()) return;
    // It stays where it was put, at the exit, and only turns.
    GetNode().SetRotation(_portalOut->Rotation() * Inverse(_portalIn->Rotation()) * _playerCamera->Rotation());
    if (_playerCam) _portalCam->CopyLens(*_playerCam);
}

// This tests a half-space, not the view frustum: a portal exactly to the side gives a dot product
// of 0 and is skipped.
bool PortalCamera::IsWorthRendering() const {
    const Vector3 toPortal = _portalIn->Position() - _playerCamera->Position();
    return Length(toPortal) <= _maxRenderDistance && Dot(_playerCamera->Forward(), toPortal) > 0;
}

} // namespace Vostrelin
