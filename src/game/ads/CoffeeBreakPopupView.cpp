#include "game/ads/CoffeeBreakPopupView.h"

#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/rewards/RewardVisualizer.h"
#include "game/ui/animations/IAnimation.h"

namespace Vostrelin {

REGISTER_COMPONENT(CoffeeBreakPopupView);

void CoffeeBreakPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_rewardContainer", _rewardContainer);
    f("_rewardVisualizer", _rewardVisualizer);
    f("_currencyDisplay", _currencyDisplay);
    f("_currencyDisplayAnimation", _currencyDisplayAnimation);
    f.Require(_currencyDisplayAnimation != nullptr, "the counter needs a _currencyDisplayAnimation");
}

void CoffeeBreakPopupView::OnCreate() {
    PopupView::OnCreate();
    _currencyDisplayAnimation->Initialize(GetNode());
}

void CoffeeBreakPopupView::Setup(const RewardPtr& reward) {
    _rewardContainer->SetActive(reward != nullptr);
    if (reward) _rewardVisualizer->Setup({reward});
}

Vector3 CoffeeBreakPopupView::RewardSpawnPoint() const {
    const auto& shown = _rewardVisualizer->Rewards();
    return !shown.empty() && shown.front() ? shown.front()->GetNode().Position() : _rewardContainer->Position();
}

Task<> CoffeeBreakPopupView::ShowCurrencyDisplayAsync(CancellationToken ct) {
    _currencyDisplay->GetNode().SetActive(true);
    _currencyDisplay->Refresh();
    return _currencyDisplayAnimation->Forward(ct);
}

Task<> CoffeeBreakPopupView::HideCurrencyDisplayAsync(CancellationToken ct) {
    co_await _currencyDisplayAnimation->Backward(ct);
    _currencyDisplay->GetNode().SetActive(false);
}

} // namespace Vostrelin
