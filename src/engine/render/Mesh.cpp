#include "engine/render/Mesh.h"

#include <algorithm>

namespace Engine {

void Mesh::MarkChanged() {
    Vector3 min = positions.empty() ? VectorZero : positions.front();
    Vector3 max = min;
    for (const Vector3& position : positions) {
        min = glm::min(min, position);
        max = glm::max(max, position);
    }
    bounds = Bounds::FromMinMax(min, max);
    _revision.Advance();
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    finishes.clear();
    boneWeights.clear();
    indices.clear();
}

void Mesh::ShrinkToFit() {
    positions.shrink_to_fit();
    normals.shrink_to_fit();
    colors.shrink_to_fit();
    uvs.shrink_to_fit();
    finishes.shrink_to_fit();
    boneWeights.shrink_to_fit();
    indices.shrink_to_fit();
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), VectorZero);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector3 origin = positions[indices[i]];
        const Vector3 normal = Cross(positions[indices[i + 1]] - origin, positions[indices[i + 2]] - origin);
        for (std::size_t corner = 0; corner < 3; ++corner)
            normals[indices[i + corner]] += normal;
    }
    for (Vector3& normal : normals)
        normal = SqrLength(normal) > 0 ? glm::normalize(normal) : Axis::Up;
}

void Mesh::AddQuadIndices(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
}

int Mesh::BlendShapeIndex(std::string_view shapeName) const {
    const auto found = std::ranges::find(blendShapes, shapeName, &BlendShape::name);
    return found == blendShapes.end() ? -1 : static_cast<int>(found - blendShapes.begin());
}

Mesh Mesh::Quad(float size) {
    const float half = size / 2;
    Mesh quad;
    quad.name = "quad";
    quad.positions = {{-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}};
    quad.normals.assign(4, Axis::Back);
    quad.uvs = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    quad.AddQuadIndices(0, 1, 2, 3);
    quad.MarkChanged();
    return quad;
}

} // namespace Engine
