/*
 * Places an element relative to the canvas's left edge, recalculating only when the canvas width
 * changes.
 */
#include "game/ui/layout/ScreenLeftInset.h"

#include "engine/ui/Canvas.h"

namespace Vostrelin {

REGISTER_COMPONENT(ScreenLeftInset);

void ScreenLeftInset::OnEnable() {
    // No real width is negative, so enabling forces a recalculation.
    _lastCanvasWidth = -1;
    Apply();
}

void ScreenLeftInset::Apply() {
    UiRect& rect = GetRect();
    const Canvas* canvas = rect.RootCanvas();
    const UiRect* parent = rect.ParentRect();
    if (!canvas || !parent) return;
    const float width = canvas->GetRect().Width();
    if (Approximately(width, _lastCanvasWidth)) return;
    _lastCanvasWidth = width;
    // Canvas 1200, parent 1000 and inset 38 give 38 - 100 = -62.
    rect.SetAnchoredPosition({_inset - (width - parent->Width()) / 2, rect.AnchoredPosition().y});
}

} // namespace Vostrelin
