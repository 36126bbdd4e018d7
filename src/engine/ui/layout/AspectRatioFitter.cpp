/*
 * Sizes a rectangle to a width-to-height ratio, from one of its own sides or from its parent's
 * size.
 */
#include "engine/ui/layout/AspectRatioFitter.h"

namespace Engine {

REGISTER_COMPONENT(AspectRatioFitter);

void AspectRatioFitter::Describe(Fields& f) {
    f("mode", _mode);
    f("ratio", _ratio);
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
    _ratio = ratio;
    MarkLayoutDirty();
}

void AspectRatioFitter::Arrange(int /*axis*/) {
    UiRect& rect = GetRect();
    const UiRect* parent = rect.ParentRect();
    // A ratio of 0 would divide by zero below, so an unusable ratio leaves the size alone.
    if (!parent || !std::isfinite(_ratio) || _ratio <= 0) return;
    if (_mode == AspectMode::WidthControlsHeight) return rect.SetSizeAlong(1, rect.Width() / _ratio);
    if (_mode == AspectMode::HeightControlsWidth) return rect.SetSizeAlong(0, rect.Height() * _ratio);
    // In a 400 by 200 parent with ratio 1.5 this is 300: fitting gives min(400, 300), so 300 by
    // 200, and enveloping gives 400 by about 267.
    const float fullHeightWidth = parent->Height() * _ratio;
    const float width = _mode == AspectMode::FitInParent ? std::min(parent->Width(), fullHeightWidth)
                                                         : std::max(parent->Width(), fullHeightWidth);
    rect.SetSizeAlong(0, width);
    rect.SetSizeAlong(1, width / _ratio);
}

} // namespace Engine
