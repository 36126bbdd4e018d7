#pragma once

#include "engine/render/MeshAsset.h"
#include "engine/render/Renderer.h"
#include "game/common/Game.h"

namespace Engine {
class Camera;
}

namespace Vostrelin {

/// Stands in for copies of one model that a template places one by one, such as the trees along a street: at its start
/// it takes their placements, sorts them into square cells of the ground and destroys them, and then draws the copies
/// of each cell that its camera sees, in instanced batches. The copies never move after that.
class StaticRenderer final : public Renderer {
public:
    /// The most copies that one batch draws.
    static constexpr std::size_t BATCH_SIZE = 1023;

    struct Cell {
        /// Around the copies' positions, and the mesh's half size beyond them on every side.
        Bounds bounds;
        std::vector<std::vector<Matrix4>> batches;
    };

    const std::vector<Cell>& Cells() const { return _cells; }

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override { return _bounds; }
    void Submit(DrawList& list) override;
    void Describe(Fields& f) override;

private:
    void Start() override;
    void BuildCells();

    MeshAsset _mesh;
    /// The placed copies; what is missing is passed over.
    std::vector<Ref<Node>> _transforms;
    /// The side of a cell along x and z, in units: smaller cells cull more closely, for more draws.
    float cellSize = 25;
    /// None: the main camera, once there is one.
    Ref<Camera> cullingCamera;

    std::vector<Cell> _cells;
    Bounds _bounds;
};

} // namespace Vostrelin
