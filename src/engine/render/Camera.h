#pragma once

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/render/View.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace Engine {

class Texture;

/// What a camera shows where nothing is drawn. `Nothing` keeps the picture of the cameras before it.
enum class Background { Sky, Color, Nothing };

/// Draws the scene from its node, to the screen or into a texture.
class Camera : public Component {
public:
    /// The first enabled camera whose node is tagged "MainCamera", or null.
    static Camera* Main();

    float fieldOfView = 60; ///< vertical, in degrees
    bool orthographic = false;
    float orthographicSize = 5; ///< half the height
    float nearClip = 0.3f;
    float farClip = 1500;
    Background background = Background::Sky;
    Color backgroundColor{0, 0, 0, 1};
    LayerMask cullingMask = LayerMask::All();
    float depth = 0; ///< cameras draw from the lowest to the highest
    /// When set, the camera draws over the canvases up to this sorting order and under the rest.
    std::optional<int> overlayOrder;
    bool postProcessing = true;
    /// When false, nothing it draws is shadowed by the sun.
    bool shadows = true;
    /// Lets custom draws sample the depth of the opaque scene, on `DrawList::DepthTextureUnit`.
    bool requiresDepthTexture = false;
    std::shared_ptr<Texture> target; ///< a render target; none is the screen

    /// Around this camera's drawing, for lighting of its own. Raised only in frames that are really drawn.
    Event<> beforeRender;
    Event<> afterRender;

    /// Takes over the field of view and the clip planes.
    void CopyLens(const Camera& other);

    Vector2 PixelSize() const;
    float Aspect() const;
    View GetView() const;

    /// Screen points are pixels, viewport points 0..1, both from the bottom left; z is the depth in front of the
    /// camera.
    Vector3 WorldToScreenPoint(Vector3 point) const;
    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 ScreenToWorldPoint(Vector3 point) const;
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Ray ScreenPointToRay(Vector2 point) const;

    void Describe(Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
