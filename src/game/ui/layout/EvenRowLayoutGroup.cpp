/*
 * Lays children out in a row under one common scale. The pass for axis 0 works out that scale and
 * the horizontal places; the pass for the other axis reuses the scale, so it has to come second.
 */
#include "game/ui/layout/EvenRowLayoutGroup.h"

#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(EvenRowLayoutGroup);

void EvenRowLayoutGroup::Describe(Fields& f) {
    LayoutGroup::Describe(f);
    f("_minSpacing", _minSpacing);
}

void EvenRowLayoutGroup::Arrange(int axis) {
    const std::vector<UiRect*> children = LayoutChildren();
    if (axis == 0) return ArrangeAlongRow(children);
    for (UiRect* child : children) {
        const float height = child->SizeDelta().y;
        PlaceChild(*child, 1, StartOffset(1, height * _scale), height, _scale);
    }
}

void EvenRowLayoutGroup::ArrangeAlongRow(const std::vector<UiRect*>& children) {
    Vector2 content{0};
    for (const UiRect* child : children)
        content = {content.x + child->SizeDelta().x, std::max(content.y, child->SizeDelta().y)};
    // An empty row or one without size would divide by zero below; the earlier scale is kept.
    if (content.x <= 0 || content.y <= 0) return;

    const Insets& padding = Padding();
    const Vector2 room = GetRect().Size() - Vector2(padding.left + padding.right, padding.top + padding.bottom);
    const auto gaps = static_cast<float>(children.size() + 1);
    // In a room of 300 by 100, two children of 200 by 50 with least spacing 10 get min(270 / 400,
    // 2) = 0.675, and gaps of (300 - 270) / 3 = 10. The clamp means children never grow.
    _scale = Clamp01(std::min((room.x - _minSpacing * gaps) / content.x, room.y / content.y));
    const float gap = (room.x - content.x * _scale) / gaps;

    float x = padding.left + gap;
    for (UiRect* child : children) {
        const float width = child->SizeDelta().x;
        child->GetNode().SetLocalScale({_scale, _scale, 1});
        PlaceChild(*child, 0, x, width, _scale);
        x += gap + width * _scale;
    }
}

} // namespace Vostrelin
