/*
 * Helpers for stretching rects, converting positions between rects, scrolling to an element and
 * toggling groups. They change the nodes they are given and keep no state.
 */
#include "game/common/UiExtensions.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/Layout.h"
#include "game/common/TransformExtensions.h"

namespace Vostrelin {

bool RectTransformExtensions::IsFullyStretched(const UiRect& rect) {
    return Approximately(rect.GetNode().LocalScale(), VectorOne) && Approximately(rect.AnchorMin(), Vector2(0)) &&
           Approximately(rect.AnchorMax(), Vector2(1)) && Approximately(rect.SizeDelta(), Vector2(0));
}

void RectTransformExtensions::FullyStretch(UiRect& rect) {
    TransformExtensions::LocalReset(rect.GetNode());
    rect.Stretch();
}

Vector2 RectTransformExtensions::GetObjectPositionRelativeToContent(const UiRect& rect, const UiRect& content,
                                                                    float multiplier) {
    const auto [bottomLeft, topLeft, topRight, bottomRight] = rect.WorldCorners();
    // Opposite corners sum to twice the centre, hence the default of 0.5. The multiplier applies
    // in world space, before the conversion to `content`.
    return Vector2(content.GetNode().InverseTransformPoint((bottomLeft + topRight) * multiplier));
}

void ScrollExtensions::ScrollTo(const ScrollView& scroll, UiRect& content, const UiRect& target, float offsetView) {
    // Pending layout must be applied first, or the positions read below could be stale.
    Layout::Flush();
    const auto heightOf = [&](const UiRect& rect) {
        return scroll.GetNode().InverseTransformPoint(rect.GetNode().Position()).y;
    };
    // Both heights are measured in the scroll view's space, so the current scroll cancels out:
    // content at 0, target at -300 and an offset of 50 give 250.
    content.SetAnchoredPosition({content.AnchoredPosition().x, heightOf(content) - heightOf(target) - offsetView});
}

void CanvasGroupExtensions::SetActive(CanvasGroup& group, bool active) {
    group.SetAlpha(active ? 1 : 0);
    group.SetInteractable(active);
    group.SetBlocksRaycasts(active);
}

} // namespace Vostrelin
