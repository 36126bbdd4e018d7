/*
 * Places a height field in the world by adding or taking off its node's position, and builds it
 * from the source when Data is first asked.
 */
#include "engine/scene/Terrain.h"

namespace Engine {

REGISTER_COMPONENT(Terrain);

const std::shared_ptr<TerrainData>& Terrain::Data() const {
    if (!_data && _source) _data = std::make_shared<TerrainData>(_source->Build());
    return _data;
}

void Terrain::SetData(std::shared_ptr<TerrainData> data) {
    // With the source gone, null data stays null instead of being built again by Data.
    _source.reset();
    _data = std::move(data);
    OnDataReplaced.Raise();
}

float Terrain::HeightAt(Vector3 place) const {
    const Vector3 origin = GetNode().Position();
    return origin.y + (Data() ? Data()->HeightAt(place.x - origin.x, place.z - origin.z) : 0);
}

Vector3 Terrain::NormalAt(Vector3 place) const {
    const Vector3 local = place - GetNode().Position();
    return Data() ? Data()->NormalAt(local.x, local.z) : Axis::Up;
}

void Terrain::Describe(Fields& f) {
    f("source", _source);
}

} // namespace Engine
