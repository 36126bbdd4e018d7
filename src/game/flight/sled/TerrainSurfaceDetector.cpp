/*
 * Answers what ground a ray has hit, as one weight for each surface profile. With terrain in use
 * the weights are the layer blend at the hit point; otherwise the collider is looked up in a list
 * of tagged surfaces, and its profile gets the full weight.
 */
#include "game/flight/sled/TerrainSurfaceDetector.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Terrain.h"
#include "game/flight/sled/SledSurface.h"

namespace Vostrelin {

REGISTER_COMPONENT(TerrainSurfaceDetector);
REGISTER_COMPONENT(SledSurface);

void TerrainSurfaceDetector::Describe(Fields& f) {
    f("_useTerrain", _useTerrain);
    f.Optional("_terrain", _terrain);
    f("_meshSurfacesList", _meshSurfacesList);
}

int TerrainSurfaceDetector::LayerCount() const {
    return _terrain && _terrain->Data() ? _terrain->Data()->LayerCount() : 1;
}

void TerrainSurfaceDetector::GetTextureWeights(const RaycastHit& hit, std::span<float> weights) const {
    if (_useTerrain && _terrain && _terrain->Data()) {
        const Vector3 place = hit.point - _terrain->GetNode().Position();
        const std::span<const float> layers = _terrain->Data()->WeightsAt(place.x, place.z);
        std::copy_n(layers.begin(), std::min(layers.size(), weights.size()), weights.begin());
        return;
    }
    // Terrain mode without terrain data counts as profile 0. An untagged collider has no profile,
    // so all weights become 0; profile 2 of three gives 0, 0, 1.
    const std::optional<int> profile = _useTerrain ? 0 : TaggedProfile(hit);
    for (size_t i = 0; i < weights.size(); ++i)
        weights[i] = profile == static_cast<int>(i) ? 1 : 0;
}

std::optional<int> TerrainSurfaceDetector::TaggedProfile(const RaycastHit& hit) const {
    std::optional<int> profile;
    // The search runs on after a match, so the last one wins.
    for (const Ref<SledSurface>& surface : _meshSurfacesList)
        if (surface && surface->GetCollider() == hit.collider) profile = surface->ProfileIndex();
    return profile;
}

} // namespace Vostrelin
