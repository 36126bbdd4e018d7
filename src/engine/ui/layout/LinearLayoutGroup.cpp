/*
 * Lines children up along one axis and sizes each of them across the other. Measuring and
 * arranging both ask `SizeOf` what a child wants, so the total and the sizes handed out agree.
 * `Arrange` measures the line, turns its room into one growth and one share for all children, and
 * places them in order; the other axis goes to `ArrangeAcross`, where each child stands by itself.
 */
#include "engine/ui/layout/LinearLayoutGroup.h"

#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutElement.h"

namespace Engine {

REGISTER_COMPONENT(HorizontalLayoutGroup);
REGISTER_COMPONENT(VerticalLayoutGroup);

void LinearLayoutGroup::Describe(Fields& f) {
    LayoutGroup::Describe(f);
    f("spacing", _spacing);
    f("expand", _expand);
    f("reverse", _reverse);
    f("shrink", _shrink);
}

LayoutSize LinearLayoutGroup::SizeOf(const UiRect& child, int axis) const {
    // A fitter on this axis comes first: its child is fixed at the preferred size and takes no
    // spare room.
    const auto* fitter = child.GetNode().Get<ContentSizeFitter>();
    if (fitter && fitter->IsEnabled() && fitter->Fits(axis)) {
        const float fitted = Layout::Measure(child, axis).preferred;
        return {fitted, fitted, 0};
    }
    const auto* element = child.GetNode().Get<LayoutElement>();
    const LayoutSize told = element && element->IsEnabled() ? element->Wanted(axis) : LayoutSize{};
    const bool along = axis == _mainAxis;
    const bool expands = along && _expand;
    // A negative figure counts as not told. Minimum and preferred are then both the present size,
    // so the line can neither squeeze nor stretch the child.
    if (!expands && !child.IsSizeOpen(axis) && told.min < 0 && told.preferred < 0 && told.flexible < 0) {
        return {child.Size()[axis], child.Size()[axis], 0};
    }
    LayoutSize size = Layout::Measure(child, axis);
    // A flexible figure from the element wins, even 0. Across the line, a told preferred size also
    // keeps the child from filling it.
    if (told.flexible < 0 && (expands || (!along && told.preferred < 0))) size.flexible = 1;
    return size;
}

LayoutSize LinearLayoutGroup::Measure(int axis) {
    const std::vector<UiRect*> children = LayoutChildren();
    const bool along = axis == _mainAxis;
    // Three children with a spacing of 5 have gaps of 10. Without the check for none, the unsigned
    // `size() - 1` would wrap round.
    const float gaps = along && !children.empty() ? _spacing * static_cast<float>(children.size() - 1) : 0;
    LayoutSize total{gaps, gaps, 0};
    for (const UiRect* child : children) {
        const LayoutSize size = SizeOf(*child, axis);
        total.min = along ? total.min + size.min : std::max(total.min, size.min);
        total.preferred = along ? total.preferred + size.preferred : std::max(total.preferred, size.preferred);
        total.flexible += along ? size.flexible : 0;
    }
    return {total.min + Padding().Along(axis), total.preferred + Padding().Along(axis), total.flexible};
}

void LinearLayoutGroup::Arrange(int axis) {
    if (axis != _mainAxis) return ArrangeAcross(axis);
    const LayoutSize total = Measure(axis);
    float room = GetRect().Size()[axis];
    const float scale = _shrink && total.min > room && room > 0 ? room / total.min : 1;
    if (_shrink) {
        const Vector3 old = GetNode().LocalScale();
        if (old.x != scale || old.y != scale) GetNode().SetLocalScale({scale, scale, old.z});
        // Back in the children's own units: a room of 200 for a minimum of 250 gives a scale of
        // 0.8, and 200 / 0.8 is 250 again.
        room /= scale;
    }
    // With a minimum of 100, a preferred 200 and a room of 150, each child gets half of its own
    // way from minimum to preferred. Equal totals leave nothing to divide by, hence the 1.
    const float growth = total.preferred > total.min ? InverseLerp(total.min, total.preferred, room) : 1;
    const float share = total.flexible > 0 ? std::max(room - total.preferred, 0.0f) / total.flexible : 0;
    const float used = Lerp(total.min, total.preferred, growth) + share * total.flexible;

    std::vector<UiRect*> children = LayoutChildren();
    if (_reverse) std::ranges::reverse(children);
    // Shrunk, the children fill the line from its start.
    float offset =
        scale < 1 ? (axis == 0 ? Padding().left : Padding().top) : StartOffset(axis, used - Padding().Along(axis));
    for (UiRect* child : children) {
        const LayoutSize wanted = SizeOf(*child, axis);
        const float size = Lerp(wanted.min, wanted.preferred, growth) + share * wanted.flexible;
        PlaceChild(*child, axis, offset, size);
        offset += size + _spacing;
    }
}

void LinearLayoutGroup::ArrangeAcross(int axis) {
    const float room = GetRect().Size()[axis] - Padding().Along(axis);
    for (UiRect* child : LayoutChildren()) {
        const LayoutSize wanted = SizeOf(*child, axis);
        // The minimum wins over the room: with a room of 80, a minimum of 100 and a preferred 120,
        // the child gets 100 and sticks out.
        const float size = std::max(wanted.min, wanted.flexible > 0 ? room : std::min(room, wanted.preferred));
        PlaceChild(*child, axis, StartOffset(axis, size), size);
    }
}

} // namespace Engine
