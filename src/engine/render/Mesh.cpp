/*
 * Edits and measures a mesh's vertex lists, which run parallel: a list is either empty or holds
 * one value per position. Code that fills the lists finishes with `MarkChanged`, which refreshes
 * the bounds and advances the revision. Welding and releasing go through one helper that visits
 * every per-vertex list, blend shapes included, so a new list must be added there too.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Engine {

void Mesh::MarkChanged() {
    // Starts from a real vertex, since starting from zero would stretch the box to the origin. An
    // empty mesh gets a box of no size at zero.
    Vector3 min = positions.empty() ? VectorZero : positions.front();
    Vector3 max = min;
    for (const Vector3& position : positions) {
        min = glm::min(min, position);
        max = glm::max(max, position);
    }
    bounds = Bounds::FromMinMax(min, max);
    // Solids described the old shape, so they have to be set after this call, not before.
    solids.clear();
    _releasedVertices = _releasedIndices = 0;
    _revision.Advance();
}

// Keeps the lists' capacity for refilling. Blend shapes, bounds and revision stay as they were.
void Mesh::Clear() {
    _releasedVertices = _releasedIndices = 0;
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
void Renumber(std::vector<T>& values, const std::vector<std::uint32_t>& oldIndexOf) {
    // An empty list means the mesh lacks that attribute, and it stays empty.
    if (values.empty()) return;
    std::vector<T> kept;
    kept.reserve(oldIndexOf.size());
    for (const std::uint32_t old : oldIndexOf)
        kept.push_back(values[old]);
    values = std::move(kept);
}

/// Calls `visit` with every list of the mesh that holds a value for each vertex.
template <class Visit>
void ForEachList(Mesh& mesh, Visit visit) {
    visit(mesh.positions);
    visit(mesh.normals);
    visit(mesh.colors);
    visit(mesh.uvs);
    visit(mesh.finishes);
    visit(mesh.boneWeights);
    for (BlendShape& shape : mesh.blendShapes) {
        visit(shape.positionOffsets);
        visit(shape.normalOffsets);
    }
}

} // namespace

void Mesh::ReleaseLists() const {
    // The check for empty positions also keeps a second call from overwriting the recorded counts
    // with 0.
    if (!releasedOnUpload || positions.empty()) return;
    // The flag is set only on meshes that are not const, so this edits the mesh as its owner allows.
    auto& self = const_cast<Mesh&>(*this);
    self._releasedVertices = positions.size();
    self._releasedIndices = indices.size();
    // Swapping in an empty list gives the memory back, where `clear` would keep the capacity.
    ForEachList(self, [](auto& values) { std::exchange(values, {}); });
    std::exchange(self.indices, {});
}

// Merges equal vertices and drops those that no index uses. Kept ones are numbered by first use:
// if vertex 3 equals 1, indices 0 1 2 2 3 0 become 0 1 2 2 1 0. The revision is not advanced here.
void Mesh::Weld() {
    constexpr std::uint32_t None = UINT32_MAX;
    // Vertices are compared by their bytes: equal bytes are drawn alike.
    const auto hashOf = [this](std::uint32_t vertex) {
        std::uint64_t hash = 14695981039346656037ull;
        ForEachList(*this, [&](const auto& list) {
            if (list.empty()) return;
            static_assert(sizeof(list[vertex]) % 4 == 0);
            for (std::size_t at = 0; at < sizeof(list[vertex]); at += 4) {
                std::uint32_t word = 0;
                std::memcpy(&word, reinterpret_cast<const char*>(&list[vertex]) + at, 4);
                hash = (hash ^ word) * 1099511628211ull;
            }
        });
        // Folds high bits into the low ones, which alone pick the slot.
        return hash ^ hash >> 29;
    };
    const auto equal = [this](std::uint32_t a, std::uint32_t b) {
        bool same = true;
        ForEachList(*this, [&](const auto& list) {
            same = same && (list.empty() || std::memcmp(&list[a], &list[b], sizeof(list[a])) == 0);
        });
        return same;
    };

    // Open addressing over the kept vertices, at most half full.
    std::size_t slots = 16;
    // A power of two lets a mask wrap the slot, and the free half ensures that probing ends: 5000
    // vertices get 16384 slots.
    while (slots < 2 * positions.size())
        slots *= 2;
    std::vector<std::uint32_t> table(slots, None);
    std::vector<std::uint32_t> oldIndexOf;
    std::vector<std::uint32_t> newIndexOf(positions.size(), None);
    for (std::uint32_t& index : indices) {
        // Each vertex is looked up once; later indices to it reuse the answer.
        if (newIndexOf[index] == None) {
            std::size_t slot = hashOf(index) & (slots - 1);
            while (table[slot] != None && !equal(oldIndexOf[table[slot]], index))
                slot = (slot + 1) & (slots - 1);
            if (table[slot] == None) {
                table[slot] = static_cast<std::uint32_t>(oldIndexOf.size());
                oldIndexOf.push_back(index);
            }
            newIndexOf[index] = table[slot];
        }
        index = newIndexOf[index];
    }
    // Only now may the lists change, because hashing and comparing read them by old index.
    ForEachList(*this, [&](auto& list) { Renumber(list, oldIndexOf); });
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), VectorZero);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector3 origin = positions[indices[i]];
        // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh
        // more in a shared vertex's normal.
        const Vector3 normal = Cross(positions[indices[i + 1]] - origin, positions[indices[i + 2]] - origin);
        for (std::size_t corner = 0; corner < 3; ++corner)
            normals[indices[i + corner]] += normal;
    }
    for (Vector3& normal : normals)
        normal = SqrLength(normal) > 0 ? glm::normalize(normal) : Axis::Up;
}

// The corners must go round the quad in order, as both triangles share the diagonal from `a` to
// `c`.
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
    // v runs downward: the top edge has 0 and the bottom edge 1.
    quad.uvs = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    quad.AddQuadIndices(0, 1, 2, 3);
    quad.MarkChanged();
    return quad;
}

} // namespace Engine
