#pragma once

#include "game/ui/popups/PopupView.h"

namespace Engine {
class CanvasGroup;
}

namespace Vostrelin {

class CurrencyDisplay;
class RewardStage;

/// The rewards' stage, a claim button, and counters of its own that slide in for the claim.
class RewardsPopupView : public PopupView {
public:
    RewardStage& Stage() const { return *_stage; }
    Button& ClaimButton() const { return *_claimButton; }
    const std::vector<Ref<CurrencyDisplay>>& CurrencyDisplays() const { return _currencyDisplays; }

    Task<> ShowAsync(CancellationToken ct) override;
    void LockClaim();
    void ShowCurrencies();
    void HideCurrencies();

    void Describe(Fields& f) override;

protected:
    void OnCreate() override;

private:
    Ref<RewardStage> _stage;
    std::vector<Ref<CurrencyDisplay>> _currencyDisplays;
    std::shared_ptr<IAnimation> _currenciesAnimation;
    Ref<Button> _claimButton;
    Ref<CanvasGroup> _claimUiGroup;
    bool _locked = false;
};

} // namespace Vostrelin
