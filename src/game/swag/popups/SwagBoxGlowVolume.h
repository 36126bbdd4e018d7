#pragma once

#include "game/common/Game.h"

namespace Engine {
class ParticleSystem;
}

namespace Vostrelin {

/// Keeps the particles of a glow under it inside a box, so that the light of an open swag box does not spill out
/// through its walls. The box is `_size` about `_center`, in the component's own space.
class SwagBoxGlowVolume final : public Component {
public:
    void CacheRenderers();
    void ApplyClip();
    /// A world point inside the box lands in the cube from -0.5 to 0.5.
    Matrix4 WorldToBox() const;

    void Describe(Fields& f) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnChildrenChanged() override { CacheRenderers(); }
    void LateUpdate() override { ApplyClip(); }

    Vector3 _center{0};
    Vector3 _size{1};
    float _edgeSoftness = 0.08f;
    std::vector<Ref<ParticleSystem>> _renderers;
};

} // namespace Vostrelin
