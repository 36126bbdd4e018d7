#include "game/ui/layout/CanvasBounds.h"

#include "engine/ui/Canvas.h"

namespace Vostrelin {

std::optional<Rect> CanvasInParentSpace(const UiRect& rect) {
    if (!rect.ParentRect() || !rect.RootCanvas()) return std::nullopt;
    const Node& parent = rect.ParentRect()->GetNode();
    const auto corners = rect.RootCanvas()->GetRect().WorldCorners();
    return Rect::FromMinMax(parent.InverseTransformPoint(corners[0]), parent.InverseTransformPoint(corners[2]));
}

} // namespace Vostrelin
