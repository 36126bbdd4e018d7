#pragma once

#include "engine/render/MeshAsset.h"
#include "engine/render/Renderer.h"

#include <array>
#include <functional>
#include <span>

namespace Engine {

/// Many fixed copies of one mesh without a node each: woods, fences, grass. They are culled by cells, thinned out with
/// distance, and drawn in one call.
class InstancedMeshRenderer : public Renderer {
public:
    /// Each copy fades as the view's eye comes within `fadeFrom` of its bounds, and is gone within `fadeTo`, as under a
    /// `NearCameraFade` and as much further for a copy scaled up; so that a house or a tree that the camera passes
    /// through never fills the view. 0 fades none.
    float fadeFrom = 0;
    float fadeTo = 0;
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    /// From the mesh's space to the world's: the copies do not follow the node.
    void SetInstances(std::span<const Matrix4> localToWorld);

    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh.mesh; }
    /// Each copy's map from the mesh's space to the world's.
    void ForEachCopy(const std::function<void(const Matrix4&)>& visit) const;
    /// Gives each cell a distance of its own, beyond which it is not drawn, in place of `drawDistance`: the largest
    /// that `reachOf` answers for its copies. 0 gives a cell back to `drawDistance`, and less than 0 draws it at any
    /// distance. Copies are sorted into cells of 100 units along x and z.
    void SetReach(const std::function<float(const Matrix4&)>& reachOf);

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
        float largestScale = 1; ///< of its copies, which fade from as much further
        float reach = 0;        ///< see `SetReach`
    };

    /// The levels of fading that a copy can be drawn at, so that a faded copy's material outlives the drawing.
    static constexpr int FadeSteps = 8;

    void OnCreate() override;
    void Measure();
    void SubmitFading(DrawList& list, const Cell& cell);

    MeshAsset _mesh;
    std::vector<Placement> _placements;
    std::vector<Cell> _cells;
    Bounds _bounds;
    std::array<Material, FadeSteps> _faded; ///< `material` at each level below full
};

} // namespace Engine
