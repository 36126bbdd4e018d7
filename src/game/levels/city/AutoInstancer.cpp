#include "game/levels/city/AutoInstancer.h"

#include "engine/core/Format.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <map>

namespace Vostrelin {

REGISTER_COMPONENT(AutoInstancer);

void AutoInstancer::Describe(Fields& f) {
    f("_cellSize", _cellSize);
}

std::size_t AutoInstancer::ComboOf(const Mesh& mesh, const Material& material) {
    const auto found = std::ranges::find_if(
        _byKey, [&](const Combo& combo) { return combo.mesh == &mesh && combo.material == material; });
    if (found != _byKey.end()) return static_cast<std::size_t>(found - _byKey.begin());
    _byKey.push_back({.mesh = &mesh, .material = material});
    return _byKey.size() - 1;
}

int AutoInstancer::CountInstanced(const Combo& combo) const {
    const float inverse = 1 / std::max(_cellSize, 0.0001f);
    std::map<std::pair<int, int>, int> perCell;
    for (const Vector3& position : combo.copies)
        ++perCell[{FloorToInt(position.x * inverse), FloorToInt(position.z * inverse)}];
    int instanced = 0;
    for (const auto& [cell, count] : perCell)
        if (count >= MinInstancesToBatch) instanced += count;
    return instanced;
}

void AutoInstancer::RegisterRenderers(Node& root) {
    std::vector<std::size_t> touched;
    const auto add = [&](const Mesh& mesh, const Material& material, Vector3 position) {
        const std::size_t combo = ComboOf(mesh, material);
        _byKey[combo].copies.push_back(position);
        ++_debugTrackedTransforms;
        if (std::ranges::find(touched, combo) == touched.end()) touched.push_back(combo);
    };
    for (Renderer* renderer : root.GetAllInChildren<Renderer>(Search::IncludeInactive)) {
        // Each renderer is looked at once, whether or not it counts.
        if (!renderer->GetNode().IsActive() || !_registered.insert(renderer).second || !renderer->IsEnabled() ||
            renderer->forcedOff)
            continue;
        if (const auto* single = dynamic_cast<const MeshRenderer*>(renderer); single && single->GetMesh())
            add(*single->GetMesh(), single->material, single->GetNode().Position());
        else if (const auto* many = dynamic_cast<const InstancedMeshRenderer*>(renderer); many && many->GetMesh())
            many->ForEachCopy([&](const Matrix4& copy) { add(*many->GetMesh(), many->material, Vector3(copy[3])); });
    }
    for (const std::size_t combo : touched)
        _byKey[combo].instanced = CountInstanced(_byKey[combo]);

    _instanced = _debugPromotedGroups = _debugMaxKeyCount = 0;
    for (const Combo& combo : _byKey) {
        _instanced += combo.instanced;
        _debugPromotedGroups += combo.instanced > 0;
        _debugMaxKeyCount = std::max(_debugMaxKeyCount, static_cast<int>(combo.copies.size()));
    }
    _debugPendingKeys = static_cast<int>(_byKey.size()) - _debugPromotedGroups;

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
