/*
 * Splits a popup into a view, which holds the widgets, and a controller, which holds the course of
 * the claim. The view knows nothing of the bank: a press leaves it as BuyClicked, and the
 * controller answers through the view's setters.
 */
#pragma once

#include "engine/animation/Animator.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

// Declarations are enough here, as these types are used only inside Ref and Injected.
class AnalyticsService;
class CurrencyDisplay;
class CurrencyDisplayService;
class CurrencyService;
class LightService;
class PiggyBankController;
class PiggyBankService;
class TimeService;

/// The piggy bank's popup: the scene, the time left, and the button that breaks the bank.
class PiggyBankPopupView final : public PopupView {
public:
    Task<> ShowAsync(CancellationToken ct) override;
    Task<> HideAsync(CancellationToken ct) override;
    void SetBuyButtonVisible(bool visible);
    void SetBuyButtonInteractable(bool interactable);
    void SetTimerText(const std::string& text);
    void ShowCurrencyDisplay();
    Ref<CurrencyDisplay> GetCurrencyDisplay() const { return _currencyDisplay; }

    void Describe(Fields& f) override;

    // Raised on each press; the controller listens from OnShow to OnHide.
    Event<> BuyClicked;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBuyButtonClicked();

    Ref<Animator> _animator;
    // This, the counter and the timer's text may be missing from the layout, so the methods check
    // them before use.
    Ref<Button> _buyButton;
    Ref<CurrencyDisplay> _currencyDisplay;
    Ref<Text> _timerText;
};

class PiggyBankPopupController final : public PopupController {
public:
    bool IsCrushed() const { return _isCrushed; }

    void Describe(Fields& f) override;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> OnPreHide(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void UpdateTimer();
    void OnBuyClicked();
    Task<> HandleCrushAsync(CancellationToken ct);
    Task<> ClaimRewardVisualized(Vector3 spawnWorldPosition);
    Task<> HandleInitialAnimationAsync(CancellationToken ct);
    Ref<PiggyBankPopupView> View() const;

    Ref<PiggyBankController> _piggyBankController;
    Ref<CurrencyDisplay> _display;
    Ref<ParticleSystem> _confetti;
    std::string _breakSound = "PiggyCrush";
    // Replaced in OnShow, so a token taken earlier belongs to the previous opening.
    CancellationSource _fullLoopCancellationTokenSource;
    // Set as the crush begins. From then on presses are ignored, and hiding skips the piggy's own
    // animation.
    bool _isCrushed = false;
    // What the service reported for this claim; at 0 there is no confetti and the counters are not
    // held.
    double _claimedAmount = 0;
    // The sum that the counter keeps showing while the coins are on their way.
    double _balanceBeforeClaim = 0;
    /// From the claim until its coins have landed, no coin counter jumps to the new balance, the HUD's included.
    bool _holdsCounters = false;
    void ReleaseCounters();
    Injected<PiggyBankService> _piggyBankService{*this};
    Injected<CurrencyDisplayService> _currencyDisplayService{*this};
    Injected<LightService> _lightService{*this};
    Injected<CurrencyService> _currencyService{*this};
    Injected<TimeService> _timeService{*this};
    Injected<AnalyticsService> _analytics{*this};
};

} // namespace Vostrelin
