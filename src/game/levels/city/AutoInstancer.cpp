/*
 * Sorts the renderers under a node into combinations of mesh and material, finds the ground cells
 * where copies gather, and gives those copies a shared draw distance. RegisterRenderers drives it:
 * it collects copies, has BuildCells regroup each combination it touched, then has
 * ApplyDrawDistances pass the result to the drawers. The combinations stay in `_byKey`, so a later
 * change of the limit can reapply distances without a new scan. Cells must be built before
 * distances are applied, and both steps must use the same cell size.
 */
#include "game/levels/city/AutoInstancer.h"

#include "engine/core/Format.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/levels/city/ExcludeFromAutoInstancing.h"

#include <algorithm>
#include <optional>

namespace Vostrelin {

REGISTER_COMPONENT(AutoInstancer);

void AutoInstancer::Describe(Fields& f) {
    f("_cellSize", _cellSize);
}

namespace {

/// How far a cell of instanced copies is drawn, as the drawers take it.
float DrawDistance(float raw) {
    // Without an upper limit the lower one is dropped as well, and -1 goes to the drawer.
    if (AutoInstancer::MaxDrawDistance <= 0) return -1;
    // With the default limits, a largest side of 0.5 gives 97.5, raised to 180, and a side of 10
    // gives 1950, cut to 1250. The upper limit is applied last, so it wins if it is set below the
    // lower one.
    return std::min(std::max(raw, AutoInstancer::MinDrawDistance), AutoInstancer::MaxDrawDistance);
}

float LargestSide(const Bounds& box) {
    const Vector3 size = box.Size();
    return std::max({size.x, size.y, size.z});
}

} // namespace

void AutoInstancer::SetMaxDrawDistance(float distance) {
    MaxDrawDistance = distance;
    // The cells keep their unlimited distances, so only the clamping is done again here.
    for (const AutoInstancer* instancer : Scene::Current().FindAll<AutoInstancer>())
        for (const Combo& combo : instancer->_byKey)
            instancer->ApplyDrawDistances(combo);
}

std::pair<int, int> AutoInstancer::CellKey(Vector3 position, float inverseCellSize) {
    // Flooring keeps the cells equally wide across zero: with cells of 100, x = -30 falls in cell
    // -1 and x = 30 in cell 0, where truncation would join the two.
    return {FloorToInt(position.x * inverseCellSize), FloorToInt(position.z * inverseCellSize)};
}

// Returns an index and not a reference, because adding a combination can move the others in
// memory.
std::size_t AutoInstancer::ComboOf(const Mesh& mesh, const Material& material) {
    const auto found = std::ranges::find_if(
        _byKey, [&](const Combo& combo) { return combo.mesh == &mesh && combo.material == material; });
    if (found != _byKey.end()) return static_cast<std::size_t>(found - _byKey.begin());
    _byKey.push_back({.mesh = &mesh, .material = material});
    return _byKey.size() - 1;
}

void AutoInstancer::BuildCells(Combo& combo) const {
    // Copies whose drawer reference has become empty must not help a cell reach the threshold.
    std::erase_if(combo.copies, [](const Copy& copy) { return !copy.drawer; });
    // The lower bound avoids a division by zero. ApplyDrawDistances repeats this expression, and
    // its lookups find the cells only while the two agree.
    const float inverse = 1 / std::max(_cellSize, 0.0001f);
    // Counting needs a pass of its own, since a cell's first copy cannot tell whether a second
    // will follow.
    std::map<std::pair<int, int>, int> perCell;
    for (const Copy& copy : combo.copies)
        ++perCell[CellKey(copy.position, inverse)];
    combo.cells.clear();
    combo.instanced = 0;
    for (const Copy& copy : combo.copies) {
        const auto key = CellKey(copy.position, inverse);
        if (perCell[key] < MinInstancesToBatch) continue;
        // The first copy starts the bounds with its own box, and later ones widen it.
        const auto [found, first] = combo.cells.try_emplace(key, Cell{.bounds = copy.box});
        Cell& cell = found->second;
        if (!first) cell.bounds.Encapsulate(copy.box);
        cell.rawDrawDistance = std::max(cell.rawDrawDistance, LargestSide(copy.box) * DistancePerUnitSize);
        ++combo.instanced;
    }
}

void AutoInstancer::ApplyDrawDistances(const Combo& combo) const {
    const float inverse = 1 / std::max(_cellSize, 0.0001f);
    // Gives null for a cell that stayed below the threshold, as BuildCells stores no entry for it.
    const auto cellAt = [&](Vector3 position) -> const Cell* {
        const auto found = combo.cells.find(CellKey(position, inverse));
        return found == combo.cells.end() ? nullptr : &found->second;
    };
    // An instanced drawer is listed once for each of its copies. The set reduces that to one
    // SetReach call, which covers them all.
    std::unordered_set<InstancedMeshRenderer*> drawers;
    for (const Copy& copy : combo.copies) {
        if (auto* many = dynamic_cast<InstancedMeshRenderer*>(copy.drawer.Get())) {
            drawers.insert(many);
        } else if (const Cell* cell = copy.drawer ? cellAt(copy.position) : nullptr) {
            // Distance is measured from the cell's box, so single drawers of one cell appear and
            // vanish together.
            copy.drawer->drawDistance = DrawDistance(cell->rawDrawDistance);
            copy.drawer->drawDistanceFrom = cell->bounds;
        }
    }
    for (InstancedMeshRenderer* many : drawers)
        many->SetReach([&](const Matrix4& copy) {
            // The fourth column of the matrix is the copy's translation, the same position that
            // RegisterRenderers stored.
            const Cell* cell = cellAt(Vector3(copy[3]));
            return cell ? DrawDistance(cell->rawDrawDistance) : 0;
        });
}

void AutoInstancer::RegisterRenderers(Node& root) {
    std::vector<std::size_t> touched;
    const auto add = [&](Renderer& drawer, const Mesh& mesh, const Material& material, const Matrix4& localToWorld) {
        const std::size_t combo = ComboOf(mesh, material);
        _byKey[combo].copies.push_back(
            {.drawer = drawer, .position = Vector3(localToWorld[3]), .box = mesh.bounds.Transformed(localToWorld)});
        if (std::ranges::find(touched, combo) == touched.end()) touched.push_back(combo);
    };
    // An inactive renderer is skipped before it enters `_registered`, so a later call can still
    // pick it up once it is active. A disabled or excluded one does enter, and later calls pass it
    // over.
    for (Renderer* renderer : root.GetAllInChildren<Renderer>(Search::IncludeInactive)) {
        // Each renderer is looked at once, whether or not it counts; the copies of an instanced one count each.
        if (!renderer->GetNode().IsActive() || !_registered.insert(renderer).second) continue;
        if (auto* many = dynamic_cast<InstancedMeshRenderer*>(renderer))
            many->ForEachCopy([&](const Matrix4&) { ++_debugTrackedTransforms; });
        else
            ++_debugTrackedTransforms;
        if (!renderer->IsEnabled() || renderer->forcedOff ||
            renderer->GetNode().GetInParent<IExcludedFromAutoInstancing>())
            continue;
        if (auto* single = dynamic_cast<MeshRenderer*>(renderer); single && single->GetMesh())
            add(*single, *single->GetMesh(), single->material, single->GetNode().LocalToWorld());
        else if (auto* many = dynamic_cast<InstancedMeshRenderer*>(renderer); many && many->GetMesh())
            many->ForEachCopy([&](const Matrix4& copy) { add(*many, *many->GetMesh(), many->material, copy); });
    }
    // Waits until all copies are collected, so that each touched combination is regrouped once and
    // with its full counts.
    for (const std::size_t combo : touched) {
        BuildCells(_byKey[combo]);
        ApplyDrawDistances(_byKey[combo]);
    }

    // These totals are taken afresh over all combinations, while `_debugTrackedTransforms` keeps
    // growing from call to call.
    _instanced = _debugPromotedGroups = _debugMaxKeyCount = 0;
    for (const Combo& combo : _byKey) {
        _instanced += combo.instanced;
        _debugPromotedGroups += combo.instanced > 0;
        _debugMaxKeyCount = std::max(_debugMaxKeyCount, static_cast<int>(combo.copies.size()));
    }
    // Combinations in which no cell reached the threshold.
    _debugPendingKeys = static_cast<int>(_byKey.size()) - _debugPromotedGroups;
    std::optional<std::pair<float, float>> distances;
    for (const Combo& combo : _byKey)
        for (const auto& [key, cell] : combo.cells) {
            const float raw = cell.rawDrawDistance;
            distances = distances ? std::pair(std::min(distances->first, raw), std::max(distances->second, raw))
                                  : std::pair(raw, raw);
        }
    _debugCullDistances = distances ? Format("{0:F0}..{1:F0} m", distances->first, distances->second) : "-";

    const std::string status =
        _debugPromotedGroups > 0
            ? Format("OK — {0} mesh/material combo(s) are being GPU-instanced", _debugPromotedGroups)
        : _byKey.empty() ? "NOT WORKING — no batchable static renderers found at all"
                         : "NOT WORKING — repeated props found, but none reached the batching threshold";
    _report = status + ". " +
              Format("(scanned {0} renderers, {1} instanced, {2} unique mesh/material combos, ",
                     _debugTrackedTransforms, _instanced, static_cast<int>(_byKey.size())) +
              Format("largest combo has {0} instances)", _debugMaxKeyCount);
    Log::Info("[AutoInstancer] '{}': {}", root.Name(), _report);
}

} // namespace Vostrelin
