#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// From back to front.
enum class UILayerType { Screen, Popup, Modal, Tutorial, Preloader };

/// Names the stacked layers of the main canvas.
class UILayerProvider : public Component {
public:
    struct UILayer {
        UILayerType LayerType = UILayerType::Screen;
        Ref<Node> Transform;

        void Describe(Fields& f);
    };

    /// Logs an error and gives nothing when the scene lacks that layer.
    Ref<Node> GetLayer(UILayerType layer) const;
    bool HasLayer(UILayerType layer) const;

    void Describe(Fields& f) override;

protected:
    /// So that a layer asked for later is found at once.
    void Start() override { EnsureInitialized(); }

private:
    /// Once: the first entry of each type wins, and the entries that name no layer are reported and passed over.
    void EnsureInitialized() const;

    std::vector<std::optional<UILayer>> _layers;
    mutable std::optional<OrderedMap<UILayerType, Ref<Node>>> _layerMap;
};

} // namespace Vostrelin
