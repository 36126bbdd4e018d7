#pragma once

#include "game/common/Game.h"

namespace Engine {
class Graphic;
}

namespace Vostrelin {

/// Leaves out the graphics under it that fully faded groups hide, so that they cost nothing to draw, and puts back
/// only those it left out.
class CullFadedGraphics final : public Component {
public:
    static constexpr float HiddenAlpha = 0.001f;

    /// The product of the alphas of the enabled groups at and above the node, as far as they reach.
    static float GroupAlpha(const Node& node);

private:
    void LateUpdate() override;
    void OnDisable() override;
    /// The node's graphics and those below it, under groups above whose alphas multiply to `aboveAlpha`.
    void Visit(const Node& node, float aboveAlpha);
    void Cull(Graphic& graphic, bool hidden);

    std::vector<Ref<Graphic>> _culledByUs;
};

} // namespace Vostrelin
