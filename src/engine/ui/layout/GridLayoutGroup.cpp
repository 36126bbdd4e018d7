/*
 * Lays children out in a grid of equal cells. CountCells settles the columns and rows for both
 * Measure and Arrange, so the size asked for and the placement follow the same rules. Lines run
 * along the start axis, and i / count and i % count along it give a child's line and its place in
 * that line.
 */
#include "engine/ui/layout/GridLayoutGroup.h"

namespace Engine {
namespace {

// Rounds up: 7 cells at 3 per line need (7 + 2) / 3 = 3 lines.
int LinesFor(int cells, int cellsPerLine) {
    return (cells + cellsPerLine - 1) / cellsPerLine;
}

} // namespace

REGISTER_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::Describe(Fields& f) {
    LayoutGroup::Describe(f);
    f("cell", _cellSize);
    f("spacing", _spacing);
    f("startCorner", _startCorner);
    f("startAxis", _startAxis);
    f("constraint", _constraint);
    f("count", _constraintCount);
}

int GridLayoutGroup::CellsThatFit(int axis, Vector2 cell) const {
    constexpr float Tolerance = 0.001f;
    const float stride = cell[axis] + _spacing[axis];
    // A line of n cells has only n - 1 gaps, so one spacing is added to the room: 320 with cells
    // of 100 and gaps of 10 gives 330 / 110 = 3. The tolerance keeps a rounding error from making
    // that 2.
    const float room = GetRect().Size()[axis] - Padding().Along(axis) + _spacing[axis] + Tolerance;
    return stride > 0 ? std::max(FloorToInt(room / stride), 1) : 1;
}

Vector2Int GridLayoutGroup::CountCells(int childCount, Vector2 cell) const {
    const int main = static_cast<int>(_startAxis);
    // At least 1, so that Arrange's divisor is never 0.
    const int children = std::max(childCount, 1);
    const int fixed = std::max(_constraintCount, 1);
    int perLine = CellsThatFit(main, cell);
    if (_constraint != GridConstraint::Flexible) {
        const int fixedAxis = _constraint == GridConstraint::FixedColumnCount ? 0 : 1;
        // When the fixed count is across the lines, the line length follows from it: 7 children in
        // 3 fixed rows, filled horizontally, go 3 to a row.
        perLine = fixedAxis == main ? fixed : LinesFor(children, fixed);
    }
    Vector2Int count(LinesFor(children, perLine));
    // With fewer children than fit on a line, only the cells in use count, so alignment works on
    // what is really there.
    count[main] = std::min(perLine, children);
    return count;
}

float GridLayoutGroup::Span(int axis, int cells, Vector2 cell) const {
    return static_cast<float>(cells) * (cell[axis] + _spacing[axis]) - _spacing[axis];
}

LayoutSize GridLayoutGroup::Measure(int axis) {
    const int children = static_cast<int>(LayoutChildren().size());
    const Vector2 cell = CellSizeFor(children);
    const float cells = children == 0 ? 0 : Span(axis, CountCells(children, cell)[axis], cell);
    const float size = cells + Padding().Along(axis) + (axis == 1 ? TopInsetFor(children) : 0);
    // A flexible grid can wrap down to one cell per line, so along the start axis its minimum is a
    // single cell plus padding.
    const bool canWrap = _constraint == GridConstraint::Flexible && axis == static_cast<int>(_startAxis);
    return {.min = canWrap ? std::min(size, _cellSize[axis] + Padding().Along(axis)) : size, .preferred = size};
}

void GridLayoutGroup::Arrange(int axis) {
    const std::vector<UiRect*> children = LayoutChildren();
    const int childCount = static_cast<int>(children.size());
    const int main = static_cast<int>(_startAxis);
    const Vector2 cell = CellSizeFor(childCount);
    const Vector2Int count = CountCells(childCount, cell);
    // In the corner's value, bit 0 means right and bit 1 means bottom: LowerLeft is 2, so only
    // axis 1 is mirrored.
    const bool mirrored = (static_cast<int>(_startCorner) >> axis & 1) != 0;
    const float inset = axis == 1 ? TopInsetFor(childCount) : 0;
    for (int i = 0; i < childCount; ++i) {
        const int line = i / count[main];
        const int index = axis == main ? i % count[main] : line;
        const int cells =
            axis == main && AlignsLastLine() ? std::min(count[main], childCount - line * count[main]) : count[axis];
        const auto place = static_cast<float>(mirrored ? cells - 1 - index : index);
        const float start = inset + StartOffset(axis, Span(axis, cells, cell));
        PlaceChild(*children[i], axis, start + place * (cell[axis] + _spacing[axis]), cell[axis]);
    }
}

} // namespace Engine
