#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class BuffRevealPopupView;
class CurrencyDisplayService;
class CurrencyService;

struct BuffRevealData {
    double CoinReward = 0;
    float RvMultiplier = 0;
};

/// Shows the chest's coins, which were paid as it opened, and pays what its video adds: once, when they are claimed or
/// at the latest when it hides.
class BuffRevealPopupController final : public PopupController {
public:
    /// Between `PrepareModal` and `OpenPreparedModal`.
    void Setup(BuffRevealData data) { _data = data; }

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    BuffRevealPopupView& View() const;
    void HandleTapToContinue();
    /// Only once the video has earned its reward.
    void HandleMultiplierRv();
    Task<> MultiplyAndCloseAsync(CancellationToken ct);
    Task<> ClaimAndCloseAsync(CancellationToken ct);
    Task<> CreditVisualizedAsync();
    void Credit();

    Injected<CurrencyService> _currencyService{*this};
    Injected<CurrencyDisplayService> _currencyDisplayService{*this};
    BuffRevealData _data;
    CancellationSource _claim;
    double _extraReward = 0; ///< what the video added
    bool _claimStarted = false;
    bool _credited = false;
};

} // namespace Vostrelin
