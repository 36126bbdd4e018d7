#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/render/Revision.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// The bones that move one vertex, as indices into `Mesh::bindPoses`. The weights add up to 1.
struct BoneWeights {
    std::array<std::uint8_t, 4> bones{};
    std::array<float, 4> weights{1, 0, 0, 0};
};

/// A deformation at full weight: one offset for every vertex. `normalOffsets` may be empty.
struct BlendShape {
    std::string name;
    std::vector<Vector3> positionOffsets;
    std::vector<Vector3> normalOffsets;
};

/// What a vertex adds to its material, each 0..1, so that one mesh can have shiny eyes and lit windows.
struct Finish {
    float gloss = 0;
    float glow = 0; ///< 1 shows the vertex colour regardless of light
};

/// Triangles in main memory. Every vertex list but `positions` is either empty or as long as `positions`.
/// A front face winds clockwise: its normal is cross(b - a, c - a).
class Mesh {
public:
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals; ///< empty: up
    std::vector<Color> colors;    ///< empty: white
    std::vector<Vector2> uvs;     ///< (0, 0) is the top left of a texture
    std::vector<Finish> finishes;
    std::vector<BoneWeights> boneWeights;
    std::vector<std::uint32_t> indices;

    std::vector<Matrix4> bindPoses; ///< for each bone: from mesh space to the bone's space at rest
    std::vector<BlendShape> blendShapes;
    Bounds bounds;

    /// Boxes wholly inside the mesh's closed opaque shapes, each as the map of the cube from -1 to 1 into mesh space:
    /// seen from outside, what lies behind one is hidden by the mesh. `MarkChanged` drops them, as an edit may move the
    /// surface away from them.
    std::vector<Matrix4> solids;
    /// Drawn instead once the mesh looks smaller on screen than `coarserBelow`; may have a coarser one of its own.
    std::shared_ptr<const Mesh> coarser;
    float coarserBelow = 0; ///< an apparent size, as `DrawList::ApparentSize` gives it
    /// For a mesh that only drawing reads: its vertex and index lists leave main memory once the GPU has a copy,
    /// and their counts stay. Refill them and call `MarkChanged` to change it. Only on a mesh that is not const.
    bool releasedOnUpload = false;

    /// Call after editing: recomputes `bounds`, has the GPU copy refreshed and drops `solids`.
    void MarkChanged();
    /// Empties the vertex and index lists but keeps their memory, for geometry that is rebuilt every frame.
    void Clear();
    /// Frees the room that the vertex and index lists have beyond their contents, for geometry rebuilt now and then.
    void ShrinkToFit();
    /// Merges the vertices that agree in every list, so that each is shaded once for all the triangles that share
    /// it. Keeps the triangles and their order; vertices are renumbered in the order the triangles first use them,
    /// and those that no triangle uses are dropped.
    void Weld();
    /// Sets each normal to the area-weighted mean of the triangles that share the vertex.
    void RecalculateNormals();
    /// Two triangles over four vertices that run clockwise.
    void AddQuadIndices(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    std::size_t VertexCount() const { return positions.empty() ? _releasedVertices : positions.size(); }
    std::size_t IndexCount() const { return indices.empty() ? _releasedIndices : indices.size(); }
    std::size_t TriangleCount() const { return IndexCount() / 3; }
    /// Frees the lists of a mesh that is `releasedOnUpload`, keeping their counts; called once the GPU has them.
    void ReleaseLists() const;
    /// -1 when there is none of that name.
    int BlendShapeIndex(std::string_view shapeName) const;
    const Revision& GetRevision() const { return _revision; }

    /// A square in the x-y plane, centred on the origin and facing -z.
    static Mesh Quad(float size = 1);

private:
    Revision _revision;
    std::size_t _releasedVertices = 0;
    std::size_t _releasedIndices = 0;
};

} // namespace Engine
