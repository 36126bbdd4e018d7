/*
 * Recomputes a grid's column count and square cells whenever its node's rectangle changes size.
 * The width suggests both, and the parent's height may then make the cells smaller.
 */
#include "game/ui/layout/GridFillWidth.h"

#include "engine/ui/UiRect.h"
#include "engine/ui/layout/GridLayoutGroup.h"

namespace Vostrelin {

REGISTER_COMPONENT(GridFillWidth);

void GridFillWidth::Describe(Fields& f) {
    f("_minColumns", _minColumns);
    f("_targetCell", _targetCell);
    f("_visibleRows", _visibleRows);
}

void GridFillWidth::OnCreate() {
    GetRect().sizeChanged.Subscribe(this, &GridFillWidth::Fit);
}

int GridFillWidth::Fit() {
    auto& grid = GetNode().Require<GridLayoutGroup>();
    const Insets& padding = grid.Padding();
    const Vector2 spacing = grid.Spacing();
    const float width = GetRect().Width() - padding.left - padding.right;
    // Without usable width nothing is changed, and the present count is returned.
    if (width <= 0) return grid.ConstraintCount();

    const auto cellIn = [](float room, float gap, int count) { return std::floor((room - gap * (count - 1)) / count); };
    // Width 1000, spacing 10 and target 162 give 1010 / 172, rounded to 6 columns, with cells of
    // floor(950 / 6) = 158.
    const int columns = std::max(_minColumns, RoundToInt((spacing.x + width) / (spacing.x + _targetCell)));
    float cell = cellIn(width, spacing.x, columns);
    // Caps the cell so that the visible rows fit the parent's height; the column count stays as it
    // was.
    if (const UiRect* parent = GetRect().ParentRect(); parent && parent->Height() > 0)
        cell = std::min(cell, cellIn(parent->Height() - padding.top - padding.bottom, spacing.y, _visibleRows));

    if (grid.ConstraintCount() != columns) grid.SetConstraintCount(columns);
    if (!Approximately(grid.CellSize().x, cell) || !Approximately(grid.CellSize().y, cell))
        grid.SetCellSize(Vector2(cell));
    return columns;
}

} // namespace Vostrelin
