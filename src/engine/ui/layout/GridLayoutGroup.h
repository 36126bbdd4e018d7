#pragma once

#include "engine/ui/layout/LayoutGroup.h"

namespace Engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

/// Gives its children one size and sets them in rows and columns.
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { Change(_cellSize, size); }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { Change(_spacing, spacing); }
    GridConstraint Constraint() const { return _constraint; }
    void SetConstraint(GridConstraint constraint) { Change(_constraint, constraint); }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count) { Change(_constraintCount, count); }

    LayoutSize Measure(int axis) override;
    void Arrange(int axis) override;
    void Describe(Fields& f) override;

protected:
    virtual Vector2 CellSizeFor(int /*childCount*/) const { return _cellSize; }
    /// Pushes every cell down.
    virtual float TopInsetFor(int /*childCount*/) const { return 0; }
    /// Whether a short last line is aligned by itself instead of starting under the first cell.
    virtual bool AlignsLastLine() const { return false; }

private:
    /// How many cells of this size fit along the axis.
    int CellsThatFit(int axis, Vector2 cell) const;
    /// The columns and rows in use.
    Vector2Int CountCells(int childCount, Vector2 cell) const;
    float Span(int axis, int cells, Vector2 cell) const;

    Vector2 _cellSize{100};
    Vector2 _spacing{0};
    GridCorner _startCorner = GridCorner::UpperLeft;
    GridAxis _startAxis = GridAxis::Horizontal;
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
};

} // namespace Engine
