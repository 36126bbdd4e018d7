/*
 * Widens the cells of a flexible grid whose children do not fill even one row. CellSizeFor makes
 * the decision, and TopInsetFor infers it by comparing that result with the ordinary cell size.
 */
#include "game/ui/layout/BeautyGridLayoutGroup.h"

#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(BeautyGridLayoutGroup);

void BeautyGridLayoutGroup::Describe(Fields& f) {
    GridLayoutGroup::Describe(f);
    f("_stretchPartialRow", _stretchPartialRow);
    f("_stretchRowWidth", _stretchRowWidth);
    f("_stretchCellHeight", _stretchCellHeight);
    f("_stretchTopInset", _stretchTopInset);
}

Vector2 BeautyGridLayoutGroup::CellSizeFor(int childCount) const {
    constexpr float Slack = 0.001f;
    const Vector2 cell = CellSize();
    const float gap = Spacing().x;
    if (childCount <= 0 || !_stretchPartialRow || Constraint() != GridConstraint::Flexible || cell.x + gap <= 0)
        return cell;

    const float width = GetRect().Width() - Padding().left - Padding().right;
    // The slack keeps an exact fit from being rounded down to one cell fewer. With width 320,
    // cells of 100 and gaps of 10, 330.001 / 110 gives 3.
    const int perRow = std::max(1, FloorToInt((gap + width + Slack) / (cell.x + gap)));
    if (childCount >= perRow) return cell;

    const auto gaps = [gap](int cells) { return gap * static_cast<float>(cells - 1); };
    const float rowWidth =
        _stretchRowWidth > 0 ? std::min(_stretchRowWidth, width) : cell.x * static_cast<float>(perRow) + gaps(perRow);
    // Two children in that row of 320 each get (320 - 10) / 2 = 155.
    return {(rowWidth - gaps(childCount)) / static_cast<float>(childCount),
            _stretchCellHeight > 0 ? _stretchCellHeight : cell.y};
}

// The inset applies only where stretching really changed the cell size.
float BeautyGridLayoutGroup::TopInsetFor(int childCount) const {
    return Approximately(CellSizeFor(childCount), CellSize()) ? 0 : _stretchTopInset;
}

} // namespace Vostrelin
