#pragma once

#include "engine/scene/Component.h"

namespace Engine {

class Renderer;

/// Fades the renderers on and under its node as the main camera comes near them, so that a pickup or a projectile
/// that the camera passes through never fills the view. Distances run from the camera to the nearest point of the
/// renderers' bounds, in world units.
class NearCameraFade final : public Component {
public:
    /// The share of something that shows at `distance` from the camera: all of it from `from` on, none within `to`.
    static float Shown(float distance, float from, float to);

    void Describe(Fields& f) override;

private:
    void Start() override;
    void LateUpdate() override;

    struct Faded {
        Ref<Renderer> renderer;
        float opacity; ///< as the template set it
    };

    float _fadeFrom = 14; ///< fully drawn beyond this
    float _fadeTo = 5;    ///< gone within this
    std::vector<Faded> _renderers;
};

} // namespace Engine
