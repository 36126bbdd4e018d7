#pragma once

#include "game/common/Game.h"

namespace Engine {
class TrailRenderer;
}

namespace Vostrelin {

/// Moves what is drawn of a tree to the layer above the interface, and back. Trails pause meanwhile.
class OverlayLayerSwap {
public:
    /// Does nothing while a tree is raised, or in a project without the overlay layer.
    void Raise(Node& root);
    void Restore();

private:
    std::vector<std::pair<Ref<Node>, int>> _layers;
    std::vector<std::pair<Ref<TrailRenderer>, bool>> _trails;
};

} // namespace Vostrelin
