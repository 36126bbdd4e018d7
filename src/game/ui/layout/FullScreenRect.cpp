#include "game/ui/layout/FullScreenRect.h"

#include "game/ui/layout/CanvasBounds.h"

namespace Vostrelin {

REGISTER_COMPONENT(FullScreenRect);

void FullScreenRect::Describe(Fields& f) {
    f("_margin", _margin);
}

void FullScreenRect::Cover() {
    constexpr float LeastSquaredChange = 0.01f;
    UiRect& rect = GetRect();
    const std::optional<Rect> canvas = CanvasInParentSpace(rect);
    if (!canvas) return;

    if (!LayoutNear(rect.AnchorMin(), Vector2(0)) || !LayoutNear(rect.AnchorMax(), Vector2(1)))
        rect.SetAnchors({0, 0}, {1, 1});
    const Rect parent = rect.ParentRect()->LocalRect();
    const Vector2 min = canvas->Min() - parent.Min() - _margin, max = canvas->Max() - parent.Max() + _margin;
    // Each edge moves only past a hundredth of a unit squared, so a still screen never marks the layout dirty.
    if (SqrLength(min - rect.OffsetMin()) > LeastSquaredChange) rect.SetOffsetMin(min);
    if (SqrLength(max - rect.OffsetMax()) > LeastSquaredChange) rect.SetOffsetMax(max);
}

} // namespace Vostrelin
