#pragma once

#include "engine/core/TimeSpan.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class BonusPromoService;
class PopupService;
class RewardVisualizer;
class TimeService;

/// The promo's rewards with their "Extra" label, its countdown, and the way to the shop.
class BonusPromoPopupView final : public PopupView {
public:
    Ref<RewardVisualizer> GetRewardVisualizer() const { return _rewardVisualizer; }
    /// Hours within the day while one is left, else minutes and seconds.
    void SetTimer(TimeSpan remaining);
    static std::string FormatRemaining(TimeSpan remaining);

    void Describe(Fields& f) override;

    Event<> OnGoToShopClicked;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<Text> _timerLabel;
    Ref<RewardVisualizer> _rewardVisualizer;
    Ref<Button> _goToShopButton;
};

/// Announces a running bonus promo.
class BonusPromoPopupController final : public PopupController {
private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void UpdateTimer();
    void GoToShop();
    Ref<BonusPromoPopupView> View() const;

    Injected<BonusPromoService> _promo{*this};
    Injected<PopupService> _popups{*this};
    Injected<TimeService> _time{*this};
};

} // namespace Vostrelin
