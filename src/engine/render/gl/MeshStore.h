#pragma once

#include "engine/core/Math.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GpuCache.h"

#include <span>
#include <vector>

namespace Engine {
class Mesh;
}

namespace Engine::Gl {

/// From a mesh's space to the world less the camera's position, by rows: three attributes for the rasteriser to fetch
/// for every vertex, not four columns.
using Placement = glm::mat3x4;

/// A placement from its matrix, which moves by `-origin`.
inline Placement Place(const Matrix4& localToWorld, Vector3 origin) {
    glm::mat4x3 columns(localToWorld);
    columns[3] -= origin;
    return glm::transpose(columns);
}

/// The GPU copies of all meshes, and the one way they are drawn: instanced.
class MeshStore {
public:
    /// Uploads the placements of the draws that follow, in one go.
    void SetPlacements(std::span<const Placement> placements);
    /// With `count` of the placements, from `first` on.
    void Draw(const Mesh& mesh, std::size_t first, std::size_t count);
    /// Whether any vertex has a gloss of its own.
    bool IsGlossy(const Mesh& mesh) { return CopyOf(mesh).glossy; }
    void DropOrphans() { _copies.DropOrphans(); }
    /// Meshes copied so far, new or changed.
    int uploads = 0;

private:
    /// The finish rides in the spare components of the position and the normal: an attribute fewer to fetch.
    struct Vertex {
        Vector3 position;
        float gloss;
        Vector3 normal;
        float glow;
        std::uint32_t color;
        Vector2 uv;
    };

    struct Copy {
        VertexArray layout;
        Buffer vertices, indices;
        bool glossy = false;
    };

    Copy& CopyOf(const Mesh& mesh);
    void Refresh(Copy& copy, const Mesh& mesh);

    GpuCache<Copy> _copies;
    Buffer _placements;
    std::vector<Vertex> _staging;
};

} // namespace Engine::Gl
