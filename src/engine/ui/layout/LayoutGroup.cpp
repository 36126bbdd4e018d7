/*
 * Shared groundwork for groups that place children: which children take part, where the content
 * starts and how a child is positioned.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/ui/layout/LayoutElement.h"

namespace Engine {

void LayoutGroup::Describe(Fields& f) {
    f("padding", _padding);
    f("align", _alignment);
}

std::vector<UiRect*> LayoutGroup::LayoutChildren() const {
    std::vector<UiRect*> children;
    for (const auto& child : GetNode().ChildList()) {
        const auto* element = child->Get<LayoutElement>();
        // A disabled element has no say, so its child is laid out as usual.
        const bool ignored = element && element->IsEnabled() && element->IsIgnored();
        if (child->IsActiveSelf() && !ignored) children.push_back(&UiRect::Of(*child));
    }
    return children;
}

float LayoutGroup::StartOffset(int axis, float contentSize) const {
    // With a size of 200, padding of 10 on both sides and content of 100, 80 is spare; centred
    // content starts at 10 + 40 = 50. Content that is too large makes this negative and sticks out
    // according to the alignment.
    const float spare = GetRect().Size()[axis] - _padding.Along(axis) - contentSize;
    return (axis == 0 ? _padding.left : _padding.top) + spare * FractionFromTopLeft(_alignment)[axis];
}

void LayoutGroup::PlaceChild(UiRect& child, int axis, float offset, float size, float scale) {
    Vector2 sizes = child.Size();
    Vector2 position = child.AnchoredPosition();
    sizes[axis] = size;
    // The position is that of the pivot, and y is negative going down: offset 10, size 100 and a
    // pivot of 0.5 give 60 across or -60 down.
    position[axis] =
        axis == 0 ? offset + size * scale * child.Pivot().x : -offset - size * scale * (1 - child.Pivot().y);
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(sizes);
    child.SetAnchoredPosition(position);
}

} // namespace Engine
