/*
 * Turns placed nodes into instance batches once, and from then on only culls and draws them. Start
 * builds the cells before it destroys the nodes, because the matrices and positions are read from
 * them. Submit tests each cell's world bounds against the culling camera and draws the batches of
 * those it meets. Later changes to the cell size do not reach the cells already built.
 */
#include "game/levels/city/StaticRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/View.h"

#include <map>

namespace Vostrelin {

REGISTER_COMPONENT(StaticRenderer);

void StaticRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f("_mesh", _mesh);
    f("_transforms", _transforms);
    f("cellSize", cellSize);
    f.Optional("cullingCamera", cullingCamera);
}

void StaticRenderer::Start() {
    if (!cullingCamera) cullingCamera = Camera::Main();
    BuildCells();
    for (const Ref<Node>& copy : _transforms)
        if (copy) copy->Destroy();
}

void StaticRenderer::BuildCells() {
    struct Gathered {
        std::vector<Matrix4> matrices;
        std::vector<Vector3> positions;
    };
    // The lower limit keeps a cell size of zero from dividing by zero.
    const float perUnit = 1 / std::max(cellSize, 0.0001f);
    // The cells keep the order in which their first copies were placed.
    std::map<std::pair<int, int>, std::size_t> indexOf;
    std::vector<Gathered> gathered;
    for (const Ref<Node>& copy : _transforms) {
        if (!copy) continue;
        const Vector3 position = copy->Position();
        // Rounds down, not toward zero: at a size of 25, x = -3 falls in cell -1 and x = 3 in cell
        // 0, so the cells at the origin are no wider than others.
        const std::pair key{FloorToInt(position.x * perUnit), FloorToInt(position.z * perUnit)};
        // The size before adding is the index that a new cell is about to get.
        const auto [found, added] = indexOf.try_emplace(key, gathered.size());
        if (added) gathered.emplace_back();
        gathered[found->second].matrices.push_back(copy->LocalToWorld());
        gathered[found->second].positions.push_back(position);
    }

    // The mesh's own offset and the copies' turns and sizes are left out of the cells' bounds.
    const Vector3 halfSize = _mesh.mesh ? _mesh.mesh->bounds.extents : VectorZero;
    _cells.clear();
    for (Gathered& copies : gathered) {
        Cell& cell = _cells.emplace_back();
        cell.bounds = {copies.positions.front(), VectorZero};
        for (const Vector3& position : copies.positions)
            cell.bounds.Encapsulate(position);
        cell.bounds.extents += halfSize;
        // 2500 copies make batches of 1023, 1023 and 454.
        for (std::size_t first = 0; first < copies.matrices.size(); first += BATCH_SIZE) {
            const auto from = copies.matrices.begin() + static_cast<std::ptrdiff_t>(first);
            cell.batches.emplace_back(
                from, from + static_cast<std::ptrdiff_t>(std::min(BATCH_SIZE, copies.matrices.size() - first)));
        }
    }
    // Starts from a real cell, so that the world's origin is not drawn into the bounds.
    _bounds = _cells.empty() ? Bounds{} : _cells.front().bounds;
    for (const Cell& cell : _cells)
        _bounds.Encapsulate(cell.bounds);
}

Bounds StaticRenderer::LocalBounds() const {
    return _bounds.Transformed(GetNode().WorldToLocal());
}

void StaticRenderer::Submit(DrawList& list) {
    if (_cells.empty() || !_mesh.mesh) return;
    // Tried again at each call, for a camera that was not there at the start.
    if (!cullingCamera) cullingCamera = Camera::Main();
    if (!cullingCamera) return;
    const ViewVolume seen(cullingCamera->GetView());
    for (const Cell& cell : _cells) {
        if (!seen.Intersects(cell.bounds)) continue;
        for (const std::vector<Matrix4>& batch : cell.batches)
            list.AddInstanced(*_mesh.mesh, batch, material);
    }
}

} // namespace Vostrelin
