/*
 * SetPigAboveUi finds the overlay below the main camera and switches it together with the pig's
 * render layer. The overlay camera starts off, and takes its parent's lens at each switch and
 * before each render of the parent.
 */
#include "game/cameras/StallTutorialPigOverlayCamera.h"

#include "engine/render/Camera.h"
#include "game/flight/PigController.h"

namespace Vostrelin {

REGISTER_COMPONENT(StallTutorialPigOverlayCamera);

void StallTutorialPigOverlayCamera::SetPigAboveUi(PigController* pig, bool above) {
    const Camera* main = Camera::Main();
    auto* overlay =
        main ? main->GetNode().GetInChildren<StallTutorialPigOverlayCamera>(Search::IncludeInactive) : nullptr;
    // Raising needs both the overlay and the pig, or nothing changes. Lowering goes on with
    // whichever of them is left, so a half-present pair is still reset.
    if (above && !(overlay && pig)) return;
    if (overlay) overlay->SetActive(above);
    if (pig) pig->SetOverlayRenderLayer(above);
}

void StallTutorialPigOverlayCamera::OnCreate() {
    _camera = GetNode().Require<Camera>();
    if (const Ref<Node> parent = GetNode().Parent()) _parentCamera = parent->Get<Camera>();
    // Not in a late update: the brain sets the lens after those.
    if (_parentCamera) _parentCamera->beforeRender.Subscribe(this, &StallTutorialPigOverlayCamera::CopyLens);
    // SetActive uses both cameras, so they must be found first.
    SetActive(false);
}

void StallTutorialPigOverlayCamera::SetActive(bool active) {
    _camera->SetEnabled(active);
    CopyLens();
}

void StallTutorialPigOverlayCamera::CopyLens() {
    if (_parentCamera) _camera->CopyLens(*_parentCamera);
}

} // namespace Vostrelin
