#pragma once

#include "game/common/Game.h"

namespace Engine {
class TrailRenderer;
}

namespace Vostrelin {

/// The trails of a skin or a wing rig that grow inside a wind zone and fade a moment after it.
class WindTrails {
public:
    void Enable();
    void Disable();
    /// Gone at once.
    void Reset();
    /// Lists its fields among its owner's.
    void Describe(Fields& f);

private:
    std::vector<Ref<TrailRenderer>> _trails;
    float _time = 0.1f;
    float _lerpDuration = 0.3f;
};

} // namespace Vostrelin
