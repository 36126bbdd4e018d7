#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

class TerrainData;

/// Draws a height field in flat-shaded chunks. A chunk's mesh is built when it comes into view, with larger cells
/// the further away it is and the more of it the fog hides, and again after the heights under it were edited or a
/// neighbour's cells changed size. Chunks are small, so that culling and detail follow the view closely, and those in
/// view are drawn merged, a few rows together, apart where shadows fall and where they do not: a draw call costs a
/// software rasteriser about as much as a hundred triangles, and merging again is cheaper the fewer chunks a change
/// touches. Only the parts of a chunk that are in view are merged, as the rasteriser shades every vertex submitted,
/// seen or not. A chunk out of view for a few seconds lets its mesh go.
class TerrainRenderer : public Renderer {
public:
    TerrainRenderer() {
        castShadows = false;
        afterCasters = true;
    }

    float jitter = 0.022f; ///< how much brighter or darker each face may be
    /// Mixes the layers' colours. Otherwise the heaviest shows, with a crisp border where another takes over.
    bool blendLayers = false;

    const std::shared_ptr<const TerrainData>& GetData() const { return _data; }
    void SetData(std::shared_ptr<const TerrainData> data);

    Bounds LocalBounds() const override;
    void Submit(DrawList& list) override;
    void Describe(Fields& f) override;
    /// The vertices that the chunks hold in main memory, for the merged draws.
    std::size_t KeptVertices() const;

private:
    /// A run of a chunk's faces, skirts included, that lie together: its vertices and indices follow those before.
    struct Part {
        Bounds bounds;
        std::uint32_t vertexEnd = 0, indexEnd = 0;
    };
    struct Chunk {
        Vector2Int first, last; ///< (column, row) of its corner vertices
        Bounds bounds;
        Vector2Int step{0};       ///< cells per face in `mesh`; zero while that is stale
        std::uint8_t skirts = 0;  ///< a bit for each `Side` that hangs a skirt in `mesh`
        std::uint32_t builds = 0; ///< how often `mesh` has been built
        std::int64_t used = -1;   ///< the frame in which it was last in view
        Mesh mesh;
        std::vector<Part> parts; ///< of `mesh`, in order
    };
    /// A chunk in view: its index, its `builds` and a bit for each of its parts in view.
    struct Seen {
        std::size_t chunk;
        std::uint32_t builds;
        std::uint64_t parts;
        bool operator==(const Seen&) const = default;
    };
    /// In order.
    using ChunkList = std::vector<Seen>;
    struct Merged {
        ChunkList chunks;
        Mesh mesh;
        std::int64_t merged = -1; ///< the frame in which it was last merged
        std::int64_t used = -1;   ///< and last drawn
    };
    /// A chunk's edges: the least row, the greatest column, the greatest row, the least column.
    enum Side : std::uint8_t { LeastRow = 1, GreatestColumn = 2, GreatestRow = 4, LeastColumn = 8 };

    void OnCreate() override;
    void ShowOwnTerrain();
    void Measure(Chunk& chunk) const;
    Vector2Int StepAt(float distance) const;
    /// The sides of a chunk whose neighbour has more vertices along it, or that end the terrain.
    std::uint8_t SkirtsOf(std::size_t chunk) const;
    void Build(Chunk& chunk) const;
    /// Those of the chunk's faces whose least corner lies from `from` to before `to`, with their skirts.
    void AddFaces(Chunk& chunk, Vector2Int from, Vector2Int to) const;
    void Merge(Merged& merged) const;
    /// Of a chunk's `parts` in view, those that a shadow may fall on.
    std::uint64_t ShadowedParts(const DrawList& list, const Chunk& chunk, std::uint64_t parts, const Matrix4& toWorld);
    void AddFace(Mesh& mesh, std::array<Vector2Int, 3> corners, std::uint32_t variety) const;
    int LayerAt(Vector2Int vertex) const;
    Color ColorAt(Vector2Int vertex) const;
    /// Where the heaviest layer changes along an edge.
    Vector3 BorderBetween(Vector2Int from, Vector2Int to) const;
    void AddSkirt(Mesh& mesh, Vector2Int from, Vector2Int to) const;

    std::shared_ptr<const TerrainData> _data;
    std::uint64_t _seenVersion = 0;
    std::vector<Chunk> _chunks;
    int _chunkColumns = 0;
    std::vector<Vector2Int> _steps; ///< each chunk's for this view, seen or not
    /// For each band of rows, the chunks' parts that shadows may fall on and the others.
    std::vector<Merged> _merged;
    std::vector<ChunkList> _wanted;
    std::vector<Bounds> _partBoxes; ///< of `ShadowedParts`
};

} // namespace Engine
