#pragma once

#include "engine/ui/MeshEffect.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Tells each vertex where it lies in its graphic's rectangle, and the rectangle's aspect. A bar's fill is striped
/// by these, so the stripes stand still while it grows.
class BarFillCoords : public MeshEffect {
public:
    void ModifyMesh(UiMesh& mesh) override;
};

} // namespace Vostrelin
