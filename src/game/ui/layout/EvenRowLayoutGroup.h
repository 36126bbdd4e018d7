#pragma once

#include "engine/ui/layout/LayoutGroup.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A row with equal gaps, at both ends too. Its children shrink together when they do not fit.
class EvenRowLayoutGroup : public LayoutGroup {
public:
    LayoutSize Measure(int) override { return {}; }
    void Arrange(int axis) override;
    void Describe(Fields& f) override;

private:
    void ArrangeAlongRow(const std::vector<UiRect*>& children);

    float _minSpacing = 10;
    float _scale = 1;
};

} // namespace Vostrelin
