#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// From back to front.
enum class UILayerType { Screen, Popup, Modal, Tutorial, Preloader };

/// Names the stacked layers of the main canvas.
class UILayerProvider : public Component {
public:
    /// Logs an error and gives nothing when the scene lacks that layer. A provider without layers also warns once.
    Ref<Node> GetLayer(UILayerType layer) const;

    void Describe(Fields& f) override;

private:
    /// By type, so that the scene can name each layer once and only with its node.
    OrderedMap<UILayerType, Ref<Node>> _layers;
    mutable bool _checked = false;
};

} // namespace Vostrelin
