#pragma once

#include "engine/ui/MeshEffect.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Tints every quad of its graphic from `top` at its upper corners to `bottom` at its lower ones: for a text, each
/// letter on its own, so a title reads as cast in metal.
class VertexGradient : public MeshEffect {
public:
    void Set(Color top, Color bottom);
    void ModifyMesh(UiMesh& mesh) override;
    void Describe(Fields& f) override;

private:
    Color _top = Color::White;
    Color _bottom = Color::White;
};

} // namespace Vostrelin
