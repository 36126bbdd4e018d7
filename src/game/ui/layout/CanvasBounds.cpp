/*
 * Geometry helpers for layout components that follow the screen and want to skip needless writes.
 */
#include "game/ui/layout/CanvasBounds.h"

#include "engine/ui/Canvas.h"

namespace Vostrelin {

std::optional<Rect> CanvasInParentSpace(const UiRect& rect) {
    if (!rect.ParentRect() || !rect.RootCanvas()) return std::nullopt;
    const Node& parent = rect.ParentRect()->GetNode();
    const auto corners = rect.RootCanvas()->GetRect().WorldCorners();
    return Rect::FromMinMax(parent.InverseTransformPoint(corners[0]), parent.InverseTransformPoint(corners[2]));
}

bool LayoutNear(Vector2 a, Vector2 b) {
    constexpr float Tolerance = 1e-10f;
    // Comparing squares saves a root; the points must lie within about 0.00001 of each other.
    return SqrLength(a - b) < Tolerance;
}

} // namespace Vostrelin
