/*
 * Reads and changes the anchors, size and position of UI rectangles, and scrolls content to a
 * target. Positions of different rectangles are compared only after being brought into one common
 * space, the content's or the scroll view's.
 */
#include "game/common/scene/RectTransformExtensions.h"

#include "engine/ui/layout/Layout.h"
#include "game/common/scene/TransformExtensions.h"

namespace Vostrelin::RectTransformExtensions {
namespace {

// The limit applies to the squared distance, so it allows a difference of about 1e-5.
bool Same(Vector2 a, Vector2 b) {
    return SqrLength(a - b) < 1e-10f;
}

} // namespace

bool IsFullyStretched(const UiRect& rectTransform) {
    return SqrLength(rectTransform.GetNode().LocalScale() - VectorOne) < 1e-10f &&
           Same(rectTransform.AnchorMin(), {0, 0}) && Same(rectTransform.AnchorMax(), {1, 1}) &&
           Same(rectTransform.SizeDelta(), {0, 0});
}

void FullyStretch(UiRect& rectTransform) {
    TransformExtensions::LocalReset(rectTransform.GetNode());
    rectTransform.SetAnchors({0, 0}, {1, 1});
    rectTransform.SetSizeDelta({0, 0});
}

Vector2 GetObjectPositionRelativeToContent(const UiRect& obj, const UiRect& content, float multiplyer) {
    const std::array<Vector3, 4> corners = obj.WorldCorners();
    // Two opposite corners add up to twice the centre, so the default 0.5 gives the centre in
    // world space, which is then taken into the content's space.
    const Vector3 local = content.GetNode().InverseTransformPoint((corners[0] + corners[2]) * multiplyer);
    return {local.x, local.y};
}

void SetRectHeight(UiRect& rect, float height) {
    rect.SetSizeDelta({rect.SizeDelta().x, height});
}

void SetRectWidth(UiRect& rect, float width) {
    rect.SetSizeDelta({width, rect.SizeDelta().y});
}

} // namespace Vostrelin::RectTransformExtensions

namespace Vostrelin::ScrollExtensions {

void ScrollTo(const ScrollView& scrollRect, UiRect& contentRect, const UiRect& target, float offsetView) {
    // Pending layout has to be settled before the positions below are read.
    Layout::Flush();
    const Node& view = scrollRect.GetNode();
    const float a = view.InverseTransformPoint(contentRect.GetNode().Position()).y;
    const float b = view.InverseTransformPoint(target.GetNode().Position()).y;
    // Content and target move together, so `a - b` does not depend on the current scroll. With a =
    // 100, b = -300 and an offset of 50, the content goes to 350.
    contentRect.SetAnchoredPosition({contentRect.AnchoredPosition().x, a - b - offsetView});
}

} // namespace Vostrelin::ScrollExtensions
