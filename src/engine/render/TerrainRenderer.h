#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

class TerrainData;

/// Draws a height field in flat-shaded chunks. A chunk's mesh is built when it comes into view, with larger cells
/// the further away it is, and again after the heights under it were edited.
class TerrainRenderer : public Renderer {
public:
    TerrainRenderer() { castShadows = false; }

    float jitter = 0.022f; ///< how much brighter or darker each face may be
    /// Mixes the layers' colours. Otherwise the heaviest shows, with a crisp border where another takes over.
    bool blendLayers = false;

    const std::shared_ptr<const TerrainData>& GetData() const { return _data; }
    void SetData(std::shared_ptr<const TerrainData> data);

    Bounds LocalBounds() const override;
    void Submit(DrawList& list) override;
    void Describe(Fields& f) override;

private:
    struct Chunk {
        Vector2Int first, last; ///< (column, row) of its corner vertices
        Bounds bounds;
        Vector2Int step{0}; ///< cells per face in `mesh`; zero while that is stale
        Mesh mesh;
    };

    void OnCreate() override;
    void ShowOwnTerrain();
    void Measure(Chunk& chunk) const;
    Vector2Int StepAt(float distance) const;
    void Build(Chunk& chunk) const;
    void AddFace(Mesh& mesh, std::array<Vector2Int, 3> corners, std::uint32_t variety) const;
    int LayerAt(Vector2Int vertex) const;
    Color ColorAt(Vector2Int vertex) const;
    /// Where the heaviest layer changes along an edge.
    Vector3 BorderBetween(Vector2Int from, Vector2Int to) const;
    void AddSkirt(Mesh& mesh, Vector2Int from, Vector2Int to) const;

    std::shared_ptr<const TerrainData> _data;
    std::uint64_t _seenVersion = 0;
    std::vector<Chunk> _chunks;
};

} // namespace Engine
