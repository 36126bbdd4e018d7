#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Lets a column with more children than rows reach further down, by one spacing for each.
class ColumnOverflowShift : public Component {
public:
    void Apply();
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnEnable() override { Apply(); }
    void OnChildrenChanged() override { Apply(); }

    int _rows = 3;
    float _bottom = 0;
};

} // namespace Vostrelin
