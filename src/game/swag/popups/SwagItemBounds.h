#pragma once

#include "engine/core/Geometry.h"
#include "game/common/Game.h"

namespace Vostrelin {

namespace SwagItemBounds {

/// The box around the item's visible meshes, in its parent's space, or in the space into which `parentToSpace` maps
/// that. The parent may be hidden, or scaled to nothing.
std::optional<Bounds> TryMeasure(const Node& item, const Matrix4& parentToSpace = Matrix4(1));

} // namespace SwagItemBounds

} // namespace Vostrelin
