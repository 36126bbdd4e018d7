#pragma once

#include "engine/render/MeshAsset.h"
#include "engine/render/Renderer.h"

#include <span>

namespace Engine {

/// Many fixed copies of one mesh without a node each: woods, fences, grass. They are culled by cells, thinned out with
/// distance, and drawn in one call.
class InstancedMeshRenderer : public Renderer {
public:
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    /// From the mesh's space to the world's: the copies do not follow the node.
    void SetInstances(std::span<const Matrix4> localToWorld);

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override { return _bounds; }
    void Submit(DrawList& list) override;
    void Describe(Fields& f) override;

private:
    /// A copy as content places it, relative to the node.
    struct Placement {
        Vector3 position{0};
        Quaternion rotation = NoRotation;
        Vector3 scale{1};

        void Describe(Fields& f);
    };

    struct Cell {
        Bounds bounds;
        std::vector<Matrix4> copies;
    };

    void OnCreate() override;
    void Measure();

    MeshAsset _mesh;
    std::vector<Placement> _placements;
    std::vector<Cell> _cells;
    Bounds _bounds;
};

} // namespace Engine
