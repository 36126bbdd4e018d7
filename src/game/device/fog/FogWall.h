#pragma once

#include "game/common/Game.h"

namespace Engine {
class Renderer;
}

namespace Vostrelin {

/// Keeps its node's unit quad standing across the view where the fog ends, in the fog's colour, so that the skyline
/// rises out of haze. Lower down, where all that it would cover already has the haze's colour, it is cut off, as
/// each pixel that it spans costs a depth test.
class FogWall final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void Start() override;
    void Place();

    float _topOffset = 0;       ///< The height above the camera at which the wall begins to fade.
    float _fadeFraction = 0.1f; ///< The share of the wall above that height.
    Ref<Renderer> _renderer;
};

} // namespace Vostrelin
