/*
 * Turns the scene's list of layers into a map from layer type to node, built on first use and kept
 * from then on. Both lookups build it if needed, so they may be called before Start.
 */
#include "game/ui/UILayerProvider.h"

namespace Vostrelin {

REGISTER_COMPONENT(UILayerProvider);

void UILayerProvider::UILayer::Describe(Fields& f) {
    f("LayerType", LayerType);
    f.Optional("Transform", Transform);
}

void UILayerProvider::Describe(Fields& f) {
    f("_layers", _layers);
}

Ref<Node> UILayerProvider::GetLayer(UILayerType layer) const {
    EnsureInitialized();
    if (const Ref<Node>* node = _layerMap->Find(layer)) return *node;
    Log::Error("[UILayerProvider] Layer '{}' not found.", EnumName(layer));
    return {};
}

// Unlike GetLayer, a missing layer is not logged here, so this suits layers that may be absent.
bool UILayerProvider::HasLayer(UILayerType layer) const {
    EnsureInitialized();
    return _layerMap->Find(layer) != nullptr;
}

void UILayerProvider::EnsureInitialized() const {
    if (_layerMap) return;
    // Created before the empty check, so the warnings come once and the lookups have a map to
    // search even with no layers.
    _layerMap.emplace();
    if (_layers.empty()) {
        Log::Warning("[UILayerProvider] No layers configured on {}.", GetNode().Name());
        return;
    }
    for (const std::optional<UILayer>& entry : _layers) {
        if (!entry)
            Log::Warning("[UILayerProvider] Null entry in layers list — skipped.");
        else if (!entry->Transform)
            Log::Warning("[UILayerProvider] Layer '{}' has no Transform assigned — skipped.",
                         EnumName(entry->LayerType));
        else if (_layerMap->Find(entry->LayerType))
            Log::Warning("[UILayerProvider] Duplicate layer type '{}' — skipped.", EnumName(entry->LayerType));
        else
            (*_layerMap)[entry->LayerType] = entry->Transform;
    }
}

} // namespace Vostrelin
