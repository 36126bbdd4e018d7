#pragma once

#include "engine/scene/Layers.h"
#include "game/common/Game.h"

namespace Engine {
class MeshRenderer;
class Terrain;
} // namespace Engine

namespace Vostrelin {

/// An upright ribbon that follows the ground along its node's forward axis, and marks a distance.
class LineRecord final : public Component {
public:
    /// Lays the ribbon just beyond that place, or out of sight behind the start for no distance at all.
    void Appear(const Vector3& position);
    void FadeIn(float duration, float delay);
    void FadeOut(float duration);
    void Generate();
    /// The position itself where there is no ground.
    Vector3 GetGroundPosition(const Vector3& worldPos) const;

    void Describe(Fields& f) override;

private:
    MeshRenderer& GetRenderer() const;
    void FadeTo(float opacity, float duration, float delay);
    std::optional<Vector3> Probe(const Vector3& worldPos, LayerMask mask) const;

    LayerMask _terrainMask;
    LayerMask _fallbackMask;
    Ref<Terrain> _terrain;
    float _raycastHeight = 500;
    float _raycastDistance = 1000;
    float _height = 5;
    float _length = 20;
    int _segments = 300;
};

} // namespace Vostrelin
