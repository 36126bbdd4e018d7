#include "game/chests/reveal/RevealItemOverlay.h"

#include "engine/render/Camera.h"

namespace Vostrelin {

REGISTER_COMPONENT(RevealItemOverlay);

constexpr int TopmostOrder = 32767;

void RevealItemOverlay::OnCreate() {
    _renderCam = Node::Create("RevealRenderCamera", GetNode())->Add<Camera>();
    _renderCam->background = Background::Nothing;
    _renderCam->cullingMask = LayerMask::Of(_itemLayer);
    _renderCam->overlayOrder = TopmostOrder;
    _renderCam->postProcessing = false;
    Hide();
}

void RevealItemOverlay::Show(Camera& syncSource) {
    _syncSource = syncSource;
    _renderCam->SetEnabled(true);
    Sync();
}

void RevealItemOverlay::Hide() {
    _syncSource = nullptr;
    _renderCam->SetEnabled(false);
}

void RevealItemOverlay::LateUpdate() {
    if (_syncSource) Sync();
}

void RevealItemOverlay::Sync() {
    _renderCam->GetNode().SetPositionAndRotation(_syncSource->GetNode().Position(), _syncSource->GetNode().Rotation());
    _renderCam->CopyLens(*_syncSource);
}

} // namespace Vostrelin
