#pragma once

#include "engine/ui/layout/LayoutGroup.h"

namespace Engine {

/// A row or a column. A child keeps its size unless that is open (`UiRect::IsSizeOpen`) or it has a `LayoutElement`:
/// it then gets the size it wants along the line, and fills the line across. A group that shrinks is scaled about its
/// pivot, which should stand where the line starts.
class LinearLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { Change(_spacing, spacing); }

    LayoutSize Measure(int axis) override;
    void Arrange(int axis) override;
    void Describe(Fields& f) override;

protected:
    explicit LinearLayoutGroup(int mainAxis) : _mainAxis(mainAxis) {}

private:
    LayoutSize SizeOf(const UiRect& child, int axis) const;
    void ArrangeAcross(int axis);

    int _mainAxis;
    float _spacing = 0;
    bool _expand = false; ///< Every child gets an equal share of the spare room.
    bool _reverse = false;
    /// When its children need more room along the line than it has, its node is scaled down alike until they fit.
    bool _shrink = false;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

} // namespace Engine
