#pragma once

#include "engine/ui/UiRect.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The whole root canvas, in the space of the rectangle's parent. Empty outside a canvas.
std::optional<Rect> CanvasInParentSpace(const UiRect& rect);

} // namespace Vostrelin
