/*
 * Draws many world-space copies of one mesh, grouped by ground position into cells that are culled
 * as a whole. Setting the mesh or the copies remeasures the cells, so either may come first. Each
 * `Submit` hands a cell over as one instanced batch, unless the eye is close enough for some copy
 * to fade; then its copies are added one by one.
 */
#include "engine/render/InstancedMeshRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/NearCameraFade.h"

#include <map>

namespace Engine {
namespace {

REGISTER_COMPONENT(InstancedMeshRenderer);

constexpr float CellSize = 100;

} // namespace

void InstancedMeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    _mesh = {.mesh = std::move(mesh)};
    Measure();
}

// The cells are built anew with a reach of 0, so `SetReach` has to be called again afterwards.
void InstancedMeshRenderer::SetInstances(std::span<const Matrix4> localToWorld) {
    std::map<std::pair<int, int>, std::vector<Matrix4>> byCell;
    // Column 3 holds the translation. Rounding down keeps cells equally wide across zero: x = -50
    // falls in cell -1 and x = 50 in cell 0.
    for (const Matrix4& copy : localToWorld)
        byCell[{FloorToInt(copy[3].z / CellSize), FloorToInt(copy[3].x / CellSize)}].push_back(copy);
    _cells.clear();
    for (auto& [key, copies] : byCell)
        _cells.push_back({.copies = std::move(copies)});
    Measure();
}

void InstancedMeshRenderer::Measure() {
    const Bounds one = _mesh.mesh ? _mesh.mesh->bounds : Bounds{};
    for (Cell& cell : _cells) {
        // A cell is only made along with its first copy, so `front` is there to be read.
        cell.bounds = one.Transformed(cell.copies.front());
        cell.largestScale = 1;
        for (const Matrix4& copy : cell.copies) {
            cell.bounds.Encapsulate(one.Transformed(copy));
            cell.largestScale = std::max(cell.largestScale, NearCameraFade::ScaleOf(copy));
        }
    }
    _bounds = _cells.empty() ? Bounds{} : _cells.front().bounds;
    for (const Cell& cell : _cells)
        _bounds.Encapsulate(cell.bounds);
}

void InstancedMeshRenderer::ForEachCopy(const std::function<void(const Matrix4&)>& visit) const {
    for (const Cell& cell : _cells)
        for (const Matrix4& copy : cell.copies)
            visit(copy);
}

void InstancedMeshRenderer::SetReach(const std::function<float(const Matrix4&)>& reachOf) {
    for (Cell& cell : _cells) {
        // Starting from a real answer instead of 0 lets a negative one stand: all -1 gives -1,
        // while -1 and 50 give 50.
        cell.reach = reachOf(cell.copies.front());
        for (const Matrix4& copy : cell.copies)
            cell.reach = std::max(cell.reach, reachOf(copy));
    }
}

Bounds InstancedMeshRenderer::LocalBounds() const {
    return _bounds.Transformed(GetNode().WorldToLocal());
}

void InstancedMeshRenderer::Submit(DrawList& list) {
    if (!_mesh.mesh) return;
    for (const Cell& cell : _cells) {
        const float reach = cell.reach == 0 ? drawDistance : cell.reach;
        const float sqrDistance = cell.bounds.SqrDistance(list.GetView().position);
        const bool near = reach <= 0 || sqrDistance <= reach * reach;
        if (!near || !list.Matters(cell.bounds, castShadows)) continue;
        // The largest scale gives the farthest distance at which any copy here may start to fade.
        // With `fadeFrom` at 0 the test below never holds, and the cell stays one batch.
        const float fadeReach = fadeFrom * cell.largestScale;
        if (sqrDistance < fadeReach * fadeReach)
            SubmitFading(list, cell);
        else
            list.AddInstanced(*_mesh.mesh, cell.copies, material);
    }
}

void InstancedMeshRenderer::SubmitFading(DrawList& list, const Cell& cell) {
    const Vector3 eye = list.GetView().position;
    for (const Matrix4& copy : cell.copies) {
        const float distance = std::sqrt(_mesh.mesh->bounds.Transformed(copy).SqrDistance(eye));
        const float shown = NearCameraFade::Shown(distance, fadeFrom, fadeTo, NearCameraFade::ScaleOf(copy));
        // Rounding up keeps a barely visible copy at step 1: shown 0.3 gives 2.4, so step 3 and
        // 3/8 of the opacity. Only 0 drops the copy.
        const int step = static_cast<int>(std::ceil(shown * FadeSteps));
        if (step >= FadeSteps) {
            list.AddInstanced(*_mesh.mesh, {&copy, 1}, material);
        } else if (step > 0) {
            // The list keeps a pointer to the material, so it lives in a member. Copies at the
            // same step share one entry, rewritten with equal values.
            Material& faded = _faded[step];
            faded = material;
            faded.opacity = material.opacity * static_cast<float>(step) / FadeSteps;
            list.Add(*_mesh.mesh, copy, faded);
        }
    }
}

void InstancedMeshRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f("mesh", _mesh);
    f("instances", _placements);
}

void InstancedMeshRenderer::Placement::Describe(Fields& f) {
    f("position", position);
    f("rotation", rotation);
    f("scale", scale);
}

void InstancedMeshRenderer::OnCreate() {
    // Without placements from content, copies already set by code are left alone.
    if (_placements.empty()) return;
    std::vector<Matrix4> copies;
    for (const auto& [position, rotation, scale] : _placements)
        copies.push_back(GetNode().LocalToWorld() * Trs(position, rotation, scale));
    SetInstances(copies);
}

} // namespace Engine
