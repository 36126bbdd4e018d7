/*
 * Joins the promo's service to its popup: the controller reads rewards and remaining time, and the
 * view displays them and passes on the shop click. While the popup is shown, a per-second event
 * refreshes the countdown. What OnShow subscribes, OnHide removes. The view's label, rewards and
 * button are all optional, so each use tests for them.
 */
#include "game/liveops/BonusPromoPopupController.h"

#include "engine/core/NumberFormat.h"
#include "game/device/time/TimeService.h"
#include "game/economy/rewards/RewardVisualizer.h"
#include "game/liveops/BonusPromoService.h"
#include "game/shop/NewShopPopup.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

REGISTER_COMPONENT(BonusPromoPopupView);
REGISTER_COMPONENT(BonusPromoPopupController);

void BonusPromoPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_timerLabel", _timerLabel);
    f.Optional("_rewardVisualizer", _rewardVisualizer);
    f.Optional("_goToShopButton", _goToShopButton);
}

void BonusPromoPopupView::OnCreate() {
    PopupView::OnCreate();
    if (_goToShopButton) _goToShopButton->clicked.Subscribe(this, [this] { OnGoToShopClicked.Raise(); });
}

void BonusPromoPopupView::OnDestroy() {
    if (_goToShopButton) _goToShopButton->clicked.Unsubscribe(this);
}

std::string BonusPromoPopupView::FormatRemaining(TimeSpan remaining) {
    // 1 hour, 5 minutes and 9 seconds gives "1:05:09"; 59 minutes and 30 seconds gives "59:30".
    if (remaining.TotalHours() >= 1)
        return fmt::format("{}:{:02}:{:02}", remaining.Hours(), remaining.Minutes(), remaining.Seconds());
    return fmt::format("{:02}:{:02}", remaining.Minutes(), remaining.Seconds());
}

void BonusPromoPopupView::SetTimer(TimeSpan remaining) {
    if (_timerLabel) _timerLabel->SetText("Ends in: " + FormatRemaining(remaining));
}

Ref<BonusPromoPopupView> BonusPromoPopupController::View() const {
    // Looked up at each use, and found even while its node is inactive, so callers must handle
    // null.
    return GetNode().GetInChildren<BonusPromoPopupView>(Search::IncludeInactive);
}

Task<> BonusPromoPopupController::OnShow(CancellationToken) {
    const Ref<BonusPromoPopupView> view = View();
    // Leaves before any subscription, so a popup without its view shows no rewards and runs no
    // timer.
    if (!view) return {};
    // Without a configuration the reward list is empty, and the visualizer is then left untouched.
    if (const RewardList rewards = _promo->ResolvePromoRewards(); !rewards.empty() && view->GetRewardVisualizer())
        view->GetRewardVisualizer()->Setup(
            rewards, {.Tier = IconTier::Single, .AmountFormatter = [](const IReward&, double amount) {
                          return "+" + FormatNumber(amount) + " Extra";
                      }});
    _time->OnSecondPassedOnce.Subscribe(this, &BonusPromoPopupController::UpdateTimer);
    // Fills the label at once; otherwise it would keep its old text until the next second passes.
    UpdateTimer();
    view->OnGoToShopClicked.Subscribe(this, &BonusPromoPopupController::GoToShop);
    return {};
}

Task<> BonusPromoPopupController::OnHide(CancellationToken) {
    _time->OnSecondPassedOnce.Unsubscribe(this);
    // The timer is released even when the view is gone, as it belongs to the controller's
    // subscription and not to the view.
    if (const Ref<BonusPromoPopupView> view = View()) view->OnGoToShopClicked.Unsubscribe(this);
    return {};
}

void BonusPromoPopupController::UpdateTimer() {
    if (const Ref<BonusPromoPopupView> view = View()) view->SetTimer(_promo->RemainingTime());
}

void BonusPromoPopupController::GoToShop() {
    // The popup is told to close before the shop is scheduled, so that it does not stay open in
    // the shop's way.
    Close();
    _popups->ShowScheduled<NewShopPopup>();
}

} // namespace Vostrelin
