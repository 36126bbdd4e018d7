#include "game/ui/UILayerProvider.h"

namespace Vostrelin {

REGISTER_COMPONENT(UILayerProvider);

void UILayerProvider::Describe(Fields& f) {
    f("_layers", _layers);
}

Ref<Node> UILayerProvider::GetLayer(UILayerType layer) const {
    if (!std::exchange(_checked, true) && _layers.size() == 0)
        Log::Warning("[UILayerProvider] No layers configured on {}.", GetNode().Name());
    if (const Ref<Node>* node = _layers.Find(layer)) return *node;
    Log::Error("[UILayerProvider] Layer '{}' not found.", EnumName(layer));
    return {};
}

} // namespace Vostrelin
