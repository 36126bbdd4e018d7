/*
 * Lays reward views out in the slots of a prepared grid. ChooseGrid picks the grid by the number
 * of views, and SetViews then moves the views under the children of its holder, in order.
 */
#include "game/economy/rewards/universal/UniversalRewardsGrid.h"

#include "game/economy/rewards/universal/UniversalRewardViews.h"

namespace Vostrelin {

REGISTER_COMPONENT(UniversalRewardsGrid);

void UniversalRewardsGrid::Describe(Fields& f) {
    f("_countElements", _countElements);
    f("_holder", _holder);
}

void UniversalRewardsGrid::SetViews(const std::vector<Ref<UniversalRewardViewBase>>& views) {
    const std::vector<Ref<Node>> slots = _holder->Children();
    for (size_t i = 0; i < std::min(views.size(), slots.size()); ++i) {
        Node& view = views[i]->GetNode();
        // The view keeps its local pose on the move, so its scale and position are reset below to
        // sit squarely in the slot.
        view.SetParent(slots[i], Keep::LocalPose);
        view.SetLocalScale(Vector3(1));
        view.SetLocalPosition(Vector3(0));
    }
}

UniversalRewardsGrid* ChooseGrid(const std::vector<Ref<UniversalRewardsGrid>>& grids, int count) {
    UniversalRewardsGrid* largest = nullptr;
    for (const Ref<UniversalRewardsGrid>& grid : grids) {
        if (!grid) continue;
        if (grid->CountElements() == count) return grid.Get();
        // Remembered in case no count matches. With grids for 1, 3 and 5, a count of 4 or 7 gives
        // the one for 5.
        if (!largest || grid->CountElements() > largest->CountElements()) largest = grid.Get();
    }
    return largest;
}

} // namespace Vostrelin
