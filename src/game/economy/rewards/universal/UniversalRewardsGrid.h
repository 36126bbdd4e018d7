#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class UniversalRewardViewBase;

/// A prepared layout for a given number of reward views: the children of its holder are the slots, in order.
class UniversalRewardsGrid final : public Component {
public:
    int CountElements() const { return _countElements; }
    /// Puts each view in its slot; views beyond the slots stay where they are.
    void SetViews(const std::vector<Ref<UniversalRewardViewBase>>& views);

    void Describe(Fields& f) override;

private:
    int _countElements = 1;
    Ref<Node> _holder;
};

/// The grid made for `count` views, or else the one for the most; null without grids.
UniversalRewardsGrid* ChooseGrid(const std::vector<Ref<UniversalRewardsGrid>>& grids, int count);

} // namespace Vostrelin
