/*
 * Builds a camera and a canvas once, both switched off, and joins them through a render texture
 * when shown. While shown, LateUpdate copies the followed camera's pose and lens every frame.
 * Hiding unhooks the texture from both ends before letting go of it.
 */
#include "game/chests/reveal/RevealItemOverlay.h"

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(RevealItemOverlay);

void RevealItemOverlay::OnCreate() {
    _renderCam = Node::Create("RevealRenderCamera", GetNode())->Add<Camera>();
    _renderCam->background = Background::Color;
    // Zero alpha keeps the texture clear wherever no item is drawn, so the interface shows around
    // it.
    _renderCam->backgroundColor = Color(0, 0, 0, 0);
    _renderCam->cullingMask = LayerMask::Of(_itemLayer);
    _renderCam->depth = 100;
    _renderCam->shadows = false;
    _renderCam->postProcessing = false;
    _renderCam->SetEnabled(false);

    _canvasGo = Node::Create("RevealOverlayCanvas", GetNode());
    _canvasGo->Add<Canvas>().sortingOrder = TopmostOrder;
    const Ref<Node> image = Node::Create("RevealImage", *_canvasGo);
    _rawImage = image->Add<Image>();
    // The image is stretched over its whole canvas and would otherwise catch touches meant for the
    // interface below.
    _rawImage->SetRaycastTarget(false);
    UiRect::Of(*image).Stretch();
    _canvasGo->SetActive(false);
}

void RevealItemOverlay::Show(Camera& syncSource) {
    // Showing again without hiding keeps the texture and only changes the camera that is followed.
    if (!_rt) {
        const Vector2 screen = Screen::Size();
        _rt = Texture::RenderTarget(static_cast<int>(screen.x), static_cast<int>(screen.y));
        _renderCam->target = _rt;
        _rawImage->SetTexture(_rt);
        _rawImage->SetEnabled(true);
    }
    _syncSource = syncSource;
    _renderCam->SetEnabled(true);
    _canvasGo->SetActive(true);
    // Copied at once, so that the first picture does not depend on a later LateUpdate.
    Sync(syncSource);
}

void RevealItemOverlay::Hide() {
    _syncSource = nullptr;
    _renderCam->SetEnabled(false);
    ReleaseTexture();
    _canvasGo->SetActive(false);
}

void RevealItemOverlay::ReleaseTexture() {
    if (_renderCam) _renderCam->target = nullptr;
    if (_rawImage) {
        _rawImage->SetTexture(nullptr);
        _rawImage->SetEnabled(false);
    }
    // This gives up only the overlay's share: a caller that copied the pointer from RenderTexture
    // keeps the texture alive.
    _rt = nullptr;
}

void RevealItemOverlay::OnDestroy() {
    ReleaseTexture();
}

void RevealItemOverlay::LateUpdate() {
    if (_syncSource && _renderCam->IsEnabled()) Sync(*_syncSource);
}

void RevealItemOverlay::Sync(const Camera& src) {
    _renderCam->GetNode().SetPositionAndRotation(src.GetNode().Position(), src.GetNode().Rotation());
    _renderCam->CopyLens(src);
}

} // namespace Vostrelin
