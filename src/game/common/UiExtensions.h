#pragma once

#include "engine/ui/UiRect.h"
#include "game/common/Game.h"

namespace Engine {
class CanvasGroup;
class ScrollView;
} // namespace Engine

namespace Vostrelin {

namespace RectTransformExtensions {

bool IsFullyStretched(const UiRect& rect);
/// Fills the parent, unturned and unscaled.
void FullyStretch(UiRect& rect);
/// With the default multiplier, the centre of `rect` in the space of `content`.
Vector2 GetObjectPositionRelativeToContent(const UiRect& rect, const UiRect& content, float multiplier = 0.5f);

} // namespace RectTransformExtensions

namespace RectExtensions {

inline void SetRectWidth(UiRect& rect, float width) {
    rect.SetSizeDelta({width, rect.SizeDelta().y});
}
inline void SetRectHeight(UiRect& rect, float height) {
    rect.SetSizeDelta({rect.SizeDelta().x, height});
}
inline float GetRatio(const UiRect& rect) {
    return rect.Width() / rect.Height();
}

} // namespace RectExtensions

namespace ScrollExtensions {

/// Scrolls so that `target` stands `offsetView` below where the content begins when it is not scrolled.
void ScrollTo(const ScrollView& scroll, UiRect& content, const UiRect& target, float offsetView);

} // namespace ScrollExtensions

namespace CanvasGroupExtensions {

/// Shows or hides the group, for the eye and for input.
void SetActive(CanvasGroup& group, bool active);

} // namespace CanvasGroupExtensions
} // namespace Vostrelin
