#pragma once

#include "game/common/Game.h"

namespace Engine {
class Camera;
class Image;
class Texture;
} // namespace Engine

namespace Vostrelin {

/// Draws one layer over the whole interface, as another camera sees it: a camera of its own renders that layer into a
/// transparent texture of the screen's size, which a canvas above every other one shows.
class RevealItemOverlay final : public Component {
public:
    static constexpr int TopmostOrder = 32767;

    /// Follows that camera until hidden. The texture is made at the first showing after a hiding, so a new screen size
    /// takes effect then.
    void Show(Camera& syncSource);
    /// Releases the texture at once.
    void Hide();
    /// The layer it draws: put the item on it.
    int ItemLayer() const { return _itemLayer; }
    /// Takes over that camera's pose and lens.
    void Sync(const Camera& src);
    /// None while hidden.
    const std::shared_ptr<Texture>& RenderTexture() const { return _rt; }

    void Describe(Fields& f) override { f("_itemLayer", _itemLayer); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void ReleaseTexture();

    int _itemLayer = 31;
    Ref<Camera> _renderCam;
    std::shared_ptr<Texture> _rt;
    Ref<Node> _canvasGo;
    Ref<Image> _rawImage;
    Ref<Camera> _syncSource;
};

} // namespace Vostrelin
