#include "game/ads/CoffeeBreakPopupView.h"

#include "game/economy/rewards/RewardVisualizer.h"

namespace Vostrelin {

REGISTER_COMPONENT(CoffeeBreakPopupView);

void CoffeeBreakPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_rewardContainer", _rewardContainer);
    f("_rewardVisualizer", _rewardVisualizer);
}

void CoffeeBreakPopupView::Setup(const RewardPtr& reward) {
    _rewardContainer->SetActive(reward != nullptr);
    if (reward) _rewardVisualizer->Setup({reward});
}

} // namespace Vostrelin
