#pragma once

#include "game/common/Game.h"

#include <span>

namespace Engine {
struct RaycastHit;
class Terrain;
} // namespace Engine

namespace Vostrelin {

class SledSurface;

/// Tells how much of each of a level's surfaces lies at a point of its ground: by the terrain's layers, or by which
/// tagged collider it is on.
class TerrainSurfaceDetector final : public Component {
public:
    int LayerCount() const;
    /// One weight for each surface profile. Those beyond the terrain's layers are left as they are.
    void GetTextureWeights(const RaycastHit& hit, std::span<float> weights) const;

    void Describe(Fields& f) override;

private:
    std::optional<int> TaggedProfile(const RaycastHit& hit) const;

    bool _useTerrain = true;
    Ref<Terrain> _terrain;
    std::vector<Ref<SledSurface>> _meshSurfacesList;
};

} // namespace Vostrelin
