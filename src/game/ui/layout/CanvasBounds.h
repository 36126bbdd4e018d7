#pragma once

#include "engine/ui/UiRect.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The whole root canvas, in the space of the rectangle's parent. Empty outside a canvas.
std::optional<Rect> CanvasInParentSpace(const UiRect& rect);

/// Whether two layout points are the same but for rounding: their squared distance is below 1e-10.
bool LayoutNear(Vector2 a, Vector2 b);

} // namespace Vostrelin
