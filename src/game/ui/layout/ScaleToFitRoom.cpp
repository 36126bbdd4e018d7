/*
 * Holds two layout helpers: one scales a group of linked nodes to the tightest width among them,
 * the other lowers a column's bottom padding for surplus children.
 */
#include "game/ui/layout/ScaleToFitRoom.h"

namespace Vostrelin {

REGISTER_COMPONENT(ScaleToFitRoom);
REGISTER_COMPONENT(ColumnOverflowShift);

void ScaleToFitRoom::Describe(Fields& f) {
    f("_maxScale", _maxScale);
    f.Optional("_linked", _linked);
}

// A parent 300 wide and a node 400 wide give 0.75. Without usable widths the maximum applies, so
// such a node never tightens the group.
float ScaleToFitRoom::OwnFit() const {
    const UiRect& rect = GetRect();
    const UiRect* parent = rect.ParentRect();
    if (!parent || rect.Width() <= 0 || parent->Width() <= 0) return _maxScale;
    return std::min(_maxScale, parent->Width() / rect.Width());
}

void ScaleToFitRoom::Arrange(int axis) {
    if (axis != 0) return;
    float scale = OwnFit();
    // Asks only for each linked node's own fit, not for its links, so nodes linked to each other
    // cannot recurse.
    for (const Ref<ScaleToFitRoom>& linked : _linked)
        if (linked && linked->IsActiveAndEnabled()) scale = std::min(scale, linked->OwnFit());
    GetNode().SetLocalScale({scale, scale, 1});
    for (const Ref<ScaleToFitRoom>& linked : _linked)
        if (linked && linked->IsActiveAndEnabled()) linked->GetNode().SetLocalScale({scale, scale, 1});
}

void ColumnOverflowShift::OnCreate() {
    _layout = GetNode().Get<VerticalLayoutGroup>();
    if (_layout) _bottom = _layout->Padding().bottom;
}

void ColumnOverflowShift::Apply() {
    if (!_layout || !IsActiveAndEnabled()) return;
    const auto active =
        std::ranges::count_if(GetNode().ChildList(), [](const auto& child) { return child->IsActiveSelf(); });
    // With 3 rows, 5 active children count as 2 over; fewer than 3 count as none.
    const auto over = static_cast<float>(std::max<std::ptrdiff_t>(0, active - _rows));
    const float bottom = _bottom - std::nearbyint(_layout->Spacing() * over);
    Insets padding = _layout->Padding();
    // Skips the write when the padding already matches.
    if (padding.bottom == bottom) return;
    padding.bottom = bottom;
    _layout->SetPadding(padding);
}

} // namespace Vostrelin
