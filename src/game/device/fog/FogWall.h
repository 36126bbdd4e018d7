#pragma once

#include "game/common/Game.h"

namespace Engine {
class Mesh;
class MeshRenderer;
} // namespace Engine

namespace Vostrelin {

/// Keeps its node's unit quad standing across the view where the fog ends, in the fog's colour, so that the skyline
/// rises out of haze. The quad is a fixed share above a line at a height tied to the camera. Lower down, where all
/// that it would cover already has the haze's colour, its mesh leaves it out, as each pixel that it spans costs a
/// depth test.
class FogWall final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    /// Placed once in each frame that is drawn, before any camera draws, for as long as it is enabled.
    void OnEnable() override;
    void OnDisable() override;
    void Place();
    /// `low` is the height on the unit quad, from -0.5 to 0.5, down to which it is drawn.
    void DrawDownTo(float low);

    float _topOffset = 0;       ///< The height above the camera at which the wall begins to fade.
    float _fadeFraction = 0.1f; ///< The share of the wall above that height.
    Ref<MeshRenderer> _renderer;
    std::shared_ptr<Mesh> _band;
};

} // namespace Vostrelin
