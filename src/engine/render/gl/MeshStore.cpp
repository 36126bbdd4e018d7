/*
 * Keeps a GPU copy of each mesh it is asked about and draws it instanced. SetPlacements must come
 * before Draw, which only points at a range of the buffer filled there. CopyOf runs Refresh when
 * the mesh's revision count differs from that of the copy. Refresh interleaves the mesh's lists in
 * _staging, uploads them and records the attribute layout in the copy's vertex array.
 */
#include "engine/render/gl/MeshStore.h"

#include "engine/render/Mesh.h"

#include <algorithm>

namespace Engine::Gl {
namespace {

constexpr GLuint FirstPlacementAttribute = 5;

template <class T>
T ValueOr(const std::vector<T>& values, std::size_t index, const T& fallback) {
    // A list may be shorter than the positions or empty: a ribbon sets no normals, and its
    // vertices get Axis::Up.
    return index < values.size() ? values[index] : fallback;
}

} // namespace

void MeshStore::SetPlacements(std::span<const Placement> placements) {
    Upload(GL_ARRAY_BUFFER, _placements, placements);
}

void MeshStore::Draw(const Mesh& mesh, std::size_t first, std::size_t count) {
    glBindVertexArray(CopyOf(mesh).layout);
    glBindBuffer(GL_ARRAY_BUFFER, _placements);
    // OpenGL ES 3.0 has no base instance, so the attributes are pointed at the range instead: at
    // 48 bytes a placement, a first of 10 starts at byte 480.
    for (GLuint row = 0; row < 3; ++row)
        Attribute(FirstPlacementAttribute + row, 4, GL_FLOAT, sizeof(Placement),
                  first * sizeof(Placement) + row * sizeof(Vector4));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.IndexCount()), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

MeshStore::Copy& MeshStore::CopyOf(const Mesh& mesh) {
    return _copies.Get(mesh.GetRevision(), [&](Copy& copy) { Refresh(copy, mesh); });
}

void MeshStore::Refresh(Copy& copy, const Mesh& mesh) {
    ++uploads;
    _staging.resize(mesh.positions.size());
    for (std::size_t i = 0; i < _staging.size(); ++i) {
        const Finish finish = ValueOr(mesh.finishes, i, {});
        _staging[i] = {mesh.positions[i],
                       finish.gloss,
                       ValueOr(mesh.normals, i, Axis::Up),
                       finish.glow,
                       ValueOr(mesh.colors, i, {}).ToRgba8(),
                       ValueOr(mesh.uvs, i, Vector2(0))};
    }
    // Stored with the copy, because the lists are given up at the end.
    copy.glossy = std::ranges::any_of(mesh.finishes, [](Finish finish) { return finish.gloss > 0; });

    // Bound first, because the vertex array is what records the index buffer and the attribute
    // pointers.
    glBindVertexArray(copy.layout);
    Upload(GL_ELEMENT_ARRAY_BUFFER, copy.indices, mesh.indices, GL_STATIC_DRAW);
    Upload(GL_ARRAY_BUFFER, copy.vertices, _staging, GL_STATIC_DRAW);
    // Four floats take in gloss, which directly follows position; the normal brings glow along in
    // the same way.
    Attribute(0, 4, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
    Attribute(1, 4, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, normal));
    Attribute(2, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, color));
    Attribute(3, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, uv));

    glBindBuffer(GL_ARRAY_BUFFER, _placements);
    for (GLuint row = 0; row < 3; ++row) {
        Attribute(FirstPlacementAttribute + row, 4, GL_FLOAT, sizeof(Placement), row * sizeof(Vector4));
        glVertexAttribDivisor(FirstPlacementAttribute + row, 1);
    }
    glBindVertexArray(0);
    mesh.ReleaseLists();
}

} // namespace Engine::Gl
