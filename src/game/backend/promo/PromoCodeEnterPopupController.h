#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class PromoCodeEnterPopupView;
class PromoCodesService;

/// Takes a promo code, tells what came of it, and after a success makes way for the rewards.
class PromoCodeEnterPopupController final : public PopupController {
public:
    static constexpr double SuccessHoldSeconds = 0.6;
    static constexpr Color SuccessColor{0, 1, 0, 1};
    static constexpr Color ErrorColor{1, 0, 0, 1};
    static constexpr Color CheckingColor{1, 0.85f, 0.2f, 1};
    static constexpr Color ClearedColor{0, 0, 0, 0};

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    Task<> FocusWhenOpenAsync();
    void ClearStatus();
    void HandleCodeChanged();
    void HandleRedeem();
    Task<> RedeemAsync(std::string code);
    Ref<PromoCodeEnterPopupView> View() const;

    Injected<PromoCodesService> _promoCodesService{*this};
    bool _busy = false;
};

} // namespace Vostrelin
