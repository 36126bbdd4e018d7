#pragma once

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/ScrollView.h"
#include "game/common/Game.h"

namespace Vostrelin {

namespace RectTransformExtensions {

/// Unscaled, anchored to all four sides of its parent, and as large.
bool IsFullyStretched(const UiRect& rectTransform);
void FullyStretch(UiRect& rectTransform);
/// Where `obj` lies in `content`'s space: with 0.5, its centre; with 1, its top right corner.
Vector2 GetObjectPositionRelativeToContent(const UiRect& obj, const UiRect& content, float multiplyer = 0.5f);
void SetRectHeight(UiRect& rect, float height);
void SetRectWidth(UiRect& rect, float width);

} // namespace RectTransformExtensions

namespace ScrollExtensions {

/// Scrolls `contentRect` vertically until `target` stands `offsetView` below the top of `scrollRect`'s view.
void ScrollTo(const ScrollView& scrollRect, UiRect& contentRect, const UiRect& target, float offsetView);

} // namespace ScrollExtensions

namespace RectExtensions {

/// Width over height.
inline float GetRatio(const Rect& rect) {
    return rect.width / rect.height;
}

} // namespace RectExtensions

namespace CanvasGroupExtensions {

/// Shown and answering to touches, or neither.
inline void SetActive(CanvasGroup& canvasGroup, bool active) {
    canvasGroup.SetAlpha(active ? 1 : 0);
    canvasGroup.SetInteractable(active);
    canvasGroup.SetBlocksRaycasts(active);
}

} // namespace CanvasGroupExtensions

} // namespace Vostrelin
