/*
 * Builds a ground shape from the node's terrain data, and invalidates it whenever that data is
 * replaced.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/physics/world/Shape.h"
#include "engine/scene/Terrain.h"

namespace Engine {

REGISTER_COMPONENT(TerrainCollider);

void TerrainCollider::OnCreate() {
    GetNode().Require<Terrain>().OnDataReplaced.Subscribe(this, [this] { InvalidateShape(); });
}

Simulation::Shape TerrainCollider::BuildShape(Vector3) const {
    const auto* terrain = GetNode().Get<Terrain>();
    // Without a terrain, the shape is made from null data.
    return Simulation::Shape::Ground(terrain ? terrain->Data() : nullptr);
}

} // namespace Engine
