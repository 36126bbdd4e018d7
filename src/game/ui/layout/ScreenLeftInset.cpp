#include "game/ui/layout/ScreenLeftInset.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(ScreenLeftInset);

void ScreenLeftInset::Describe(Fields& f) {
    f("_inset", _inset);
}

void ScreenLeftInset::OnEnable() {
    _lastCanvasWidth.reset();
    Apply();
}

void ScreenLeftInset::Apply() {
    UiRect& rect = GetRect();
    if (!rect.RootCanvas() || !rect.ParentRect()) return;
    const float canvasWidth = rect.RootCanvas()->GetRect().Width();
    if (std::exchange(_lastCanvasWidth, canvasWidth) == canvasWidth) return;
    rect.SetAnchoredPosition({_inset - (canvasWidth - rect.ParentRect()->Width()) / 2, rect.AnchoredPosition().y});
}

} // namespace Vostrelin
