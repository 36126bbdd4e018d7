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
    /// The two are for a mesh at its own size: a copy of it drawn `scale` times as big looks as big from as many times
    /// as far, and fades from there, so that a prop placed large fills no more of the view than its plain copies.
    /// (Under this component the distances are the template's own, set for the size that it is placed at.)
    static float Shown(float distance, float from, float to, float scale = 1);
    /// How many times its mesh's own size a copy is drawn at: its largest axis.
    static float ScaleOf(const Matrix4& localToWorld);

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
