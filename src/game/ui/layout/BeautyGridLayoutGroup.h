#pragma once

#include "engine/ui/layout/GridLayoutGroup.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A grid that aligns a short last line by itself, and can stretch a single partial row to fill the width.
class BeautyGridLayoutGroup : public GridLayoutGroup {
public:
    void Describe(Fields& f) override;

private:
    Vector2 CellSizeFor(int childCount) const override;
    float TopInsetFor(int childCount) const override;
    bool AlignsLastLine() const override { return true; }

    bool _stretchPartialRow = false;
    // A width or height of 0 stands for that of an ordinary row.
    float _stretchRowWidth = 0;
    float _stretchCellHeight = 0;
    float _stretchTopInset = 0;
};

} // namespace Vostrelin
