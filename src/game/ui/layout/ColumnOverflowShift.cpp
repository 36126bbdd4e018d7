/*
 * Lowers a vertical layout's bottom padding when more children are active than there are rows.
 */
#include "game/ui/layout/ColumnOverflowShift.h"

#include "engine/ui/layout/LinearLayoutGroup.h"

namespace Vostrelin {

REGISTER_COMPONENT(ColumnOverflowShift);

void ColumnOverflowShift::Describe(Fields& f) {
    f("_rows", _rows);
}

void ColumnOverflowShift::OnCreate() {
    // Apply always starts from this first padding, so repeated calls do not add up.
    _bottom = GetNode().Require<VerticalLayoutGroup>().Padding().bottom;
}

void ColumnOverflowShift::Apply() {
    auto& layout = GetNode().Require<VerticalLayoutGroup>();
    const auto shown = std::ranges::count_if(GetNode().ChildList(), &Node::IsActiveSelf);
    Insets padding = layout.Padding();
    // Five shown, three rows and spacing 10 take 20 off.
    padding.bottom = _bottom - RoundHalfEven(layout.Spacing() * std::max(0.0f, static_cast<float>(shown - _rows)));
    layout.SetPadding(padding);
}

} // namespace Vostrelin
