#pragma once

#include "engine/ui/UiComponent.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Picks the columns and the square cell size with which its node's grid fills the width.
class GridFillWidth : public UiComponent {
public:
    /// Returns the number of columns.
    int Fit();
    int VisibleRows() const { return _visibleRows; }
    void Describe(Fields& f) override;

private:
    void OnCreate() override;

    int _minColumns = 5;
    float _targetCell = 162;
    int _visibleRows = 3;
};

} // namespace Vostrelin
