#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Geometry.h"
#include "engine/render/RenderSettings.h"
#include "game/common/Game.h"
#include "game/device/light/LightOverride.h"

namespace Engine {
class Camera;
class Light;
class Texture;
} // namespace Engine

namespace Vostrelin {

/// A small stage for one contestant of a looks battle, filmed by its own camera into the texture that the
/// contestant's card shows: framed for the texture, close on the pig at first and pulled back later, in a fog and a
/// light of its own while its camera draws.
class MogBattleArena final : public Component {
public:
    static constexpr float CoverFov = 52;
    static constexpr float CoverAspect = 1.6f;
    static constexpr float CoverMargin = 1.5f;
    static constexpr float CoverHalfHeight = CoverFov / 2 - CoverMargin;
    /// atan(tan(26°) × 1.6) − 1.5°.
    static constexpr float CoverHalfWidth = 36.467484f;

    Node& PigSpot() const { return *_pigSpot; }
    Vector3 CameraPosition() const;
    void RenderInto(std::shared_ptr<Texture> target);
    /// At once, close on the pig's bounds.
    void CloseUp(const Bounds& pig);
    Tween PullBack(float seconds);
    /// The look clamped so that the view stays inside the backdrop's cone.
    Quaternion KeepInCover(Quaternion look, float aspect) const;

    void Describe(Fields& f) override;

private:
    void Construct() override;
    void OnDestroy() override;
    void BeforeRender();
    void AfterRender();

    /// Resolves the overrides and the sun at the first draw.
    void ResolveLight();

    /// Applied to the sun while this arena's camera draws.
    Asset<LightOverridesHolder> _light;
    bool _fog = true;
    Color _fogColor{0.34f, 0.79f, 0.98f, 1};
    float _fogStart = 750;
    float _fogEnd = 1200;
    Ref<Node> _pigSpot;
    Ref<Camera> _camera;
    float _pigViewportX = 0.32f;
    float _framedAspect = 1.125f;
    float _closeUpFill = 0.9f;

    Quaternion _cover{1, 0, 0, 0};
    Vector3 _shotPosition{0};
    Quaternion _shotRotation{1, 0, 0, 0};
    Fog _savedFog;
    bool _lightResolved = false;
    std::vector<std::shared_ptr<LightOverride>> _overrides;
    Ref<Light> _sun;
    /// What the sun had before this arena drew, one value for each override.
    std::vector<LightOverride::Value> _savedLight;
};

} // namespace Vostrelin
