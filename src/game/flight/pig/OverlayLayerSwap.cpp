/*
 * Notes the layer of each drawn node under a root and the emission of each trail, changes them,
 * and later puts them back. The filled lists also mark that a tree is raised.
 */
#include "game/flight/pig/OverlayLayerSwap.h"

#include "engine/render/effects/TrailRenderer.h"
#include "engine/scene/Layers.h"

namespace Vostrelin {

void OverlayLayerSwap::Raise(Node& root) {
    const std::optional<int> overlay = Layers::Find("PigOverlay");
    if (!overlay || !_layers.empty() || !_trails.empty()) return;
    root.Walk([&](Node& node) {
        if (auto* trail = node.Get<TrailRenderer>()) {
            _trails.emplace_back(trail, std::exchange(trail->emitting, false));
        } else if (node.Get<Renderer>()) {
            _layers.emplace_back(node, node.Layer());
            node.SetLayer(*overlay);
        }
    });
}

void OverlayLayerSwap::Restore() {
    // Taking the lists out empties them, which makes a second Restore harmless and allows the next
    // Raise.
    for (const auto& [node, layer] : std::exchange(_layers, {}))
        if (node) node->SetLayer(layer);
    for (const auto& [trail, emitting] : std::exchange(_trails, {})) {
        if (!trail) continue;
        trail->Clear();
        trail->emitting = emitting;
    }
}

} // namespace Vostrelin
