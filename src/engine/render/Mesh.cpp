#include "engine/render/Mesh.h"

#include <algorithm>
#include <string>
#include <unordered_map>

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

namespace {

template <class T>
void AppendBytes(std::string& key, const std::vector<T>& values, std::size_t index) {
    if (index < values.size()) key.append(reinterpret_cast<const char*>(&values[index]), sizeof(T));
}

template <class T>
void Renumber(std::vector<T>& values, const std::vector<std::uint32_t>& oldIndexOf) {
    if (values.empty()) return;
    std::vector<T> kept;
    kept.reserve(oldIndexOf.size());
    for (const std::uint32_t old : oldIndexOf)
        kept.push_back(values[old]);
    values = std::move(kept);
}

} // namespace

void Mesh::Weld() {
    std::unordered_map<std::string, std::uint32_t> welded;
    welded.reserve(positions.size());
    std::vector<std::uint32_t> oldIndexOf;
    std::vector<std::uint32_t> newIndexOf(positions.size(), UINT32_MAX);
    std::string key;
    for (std::uint32_t& index : indices) {
        if (newIndexOf[index] == UINT32_MAX) {
            key.clear();
            AppendBytes(key, positions, index);
            AppendBytes(key, normals, index);
            AppendBytes(key, colors, index);
            AppendBytes(key, uvs, index);
            AppendBytes(key, finishes, index);
            AppendBytes(key, boneWeights, index);
            for (const BlendShape& shape : blendShapes) {
                AppendBytes(key, shape.positionOffsets, index);
                AppendBytes(key, shape.normalOffsets, index);
            }
            const auto [entry, added] = welded.try_emplace(key, static_cast<std::uint32_t>(oldIndexOf.size()));
            if (added) oldIndexOf.push_back(index);
            newIndexOf[index] = entry->second;
        }
        index = newIndexOf[index];
    }
    Renumber(positions, oldIndexOf);
    Renumber(normals, oldIndexOf);
    Renumber(colors, oldIndexOf);
    Renumber(uvs, oldIndexOf);
    Renumber(finishes, oldIndexOf);
    Renumber(boneWeights, oldIndexOf);
    for (BlendShape& shape : blendShapes) {
        Renumber(shape.positionOffsets, oldIndexOf);
        Renumber(shape.normalOffsets, oldIndexOf);
    }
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
