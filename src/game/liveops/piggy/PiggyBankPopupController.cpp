/*
 * Carries the bank from the opening of its popup to the flight of the coins. The view plays the
 * open and close animations and turns a press into BuyClicked. The controller then claims the
 * reward first and only afterwards plays the crush, the flight and the close, so what is shown
 * rests on an amount already claimed. Coin counters are held from the claim until the flight ends
 * or the popup hides. One cancellation source, renewed in OnShow and cancelled in OnHide, covers
 * the delayed light and the crush.
 */
#include "game/liveops/piggy/PiggyBankPopupController.h"

#include "engine/audio/Audio.h"
#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/scene/AnimatorExtensions.h"
#include "game/device/light/LightService.h"
#include "game/device/time/TimeService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/liveops/piggy/PiggyBankScene.h"
#include "game/liveops/piggy/PiggyBankService.h"
#include "game/ui/widgets/OfflineLock.h"

namespace Vostrelin {

REGISTER_COMPONENT(PiggyBankPopupView);
REGISTER_COMPONENT(PiggyBankPopupController);

namespace Events = AnalyticsConstants::Events::PiggyBank;

namespace {

constexpr double LightDelaySeconds = 0.3;

} // namespace

void PiggyBankPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_animator", _animator);
    f.Optional("_buyButton", _buyButton);
    f.Optional("_currencyDisplay", _currencyDisplay);
    f.Optional("_timerText", _timerText);
}

void PiggyBankPopupView::OnCreate() {
    PopupView::OnCreate();
    // Kept off until ShowAsync rewinds it, so that nothing plays before the popup is shown.
    _animator->SetEnabled(false);
    if (_buyButton) {
        _buyButton->clicked.Subscribe(this, &PiggyBankPopupView::OnBuyButtonClicked);
        OfflineLock::On(*_buyButton);
    }
    // Hidden until the break, when HandleCrushAsync has it shown.
    if (_currencyDisplay) _currencyDisplay->GetNode().SetActive(false);
}

void PiggyBankPopupView::OnBuyButtonClicked() {
    BuyClicked.Raise();
}

void PiggyBankPopupView::OnDestroy() {
    if (_buyButton) _buyButton->clicked.Unsubscribe(this);
}

Task<> PiggyBankPopupView::ShowAsync(CancellationToken ct) {
    _animator->SetEnabled(false);
    // Back to the first pose, so that a popup shown again doesn't start from the pose its last
    // closing left. The trigger is set only after this, on the fresh state.
    _animator->Rebind();
    _animator->Evaluate(0);
    _animator->SetEnabled(true);
    _animator->SetTrigger("Open");
    co_await AnimatorExtensions::WaitForStateAsync(_animator, "Open", ct);
}

Task<> PiggyBankPopupView::HideAsync(CancellationToken ct) {
    _animator->SetTrigger("Close");
    co_await AnimatorExtensions::WaitForStateAsync(_animator, "Closed", ct);
    // Only once the closed state is reached; switching off sooner would freeze the animation
    // halfway.
    _animator->SetEnabled(false);
}

void PiggyBankPopupView::SetBuyButtonVisible(bool visible) {
    if (_buyButton) _buyButton->GetNode().SetActive(visible);
}

void PiggyBankPopupView::SetBuyButtonInteractable(bool interactable) {
    if (_buyButton) _buyButton->SetInteractable(interactable);
}

void PiggyBankPopupView::SetTimerText(const std::string& text) {
    if (_timerText) _timerText->SetText(text);
}

void PiggyBankPopupView::ShowCurrencyDisplay() {
    if (_currencyDisplay) _currencyDisplay->GetNode().SetActive(true);
}

void PiggyBankPopupController::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_piggyBankController", _piggyBankController);
    f("_display", _display);
    f.Optional("_confetti", _confetti);
    f("_breakSound", _breakSound);
}

Ref<PiggyBankPopupView> PiggyBankPopupController::View() const {
    // Looked up on each call and possibly empty, which is why the callers check it.
    return GetNode().GetInChildren<PiggyBankPopupView>(Search::IncludeInactive);
}

Task<> PiggyBankPopupController::OnShow(CancellationToken) {
    // A cancelled source can't be used again, so each opening gets a new one. This must come
    // before the light's delay takes its token.
    _fullLoopCancellationTokenSource = {};
    HandleInitialAnimationAsync(_fullLoopCancellationTokenSource.Token()).Forget();
    // Chooses the piggy and the stand, without which OnPostShow would have nothing to activate.
    _piggyBankController->Initialize();
    if (const Ref<PiggyBankPopupView> view = View()) {
        // An empty bank offers nothing to break.
        view->SetBuyButtonVisible(_piggyBankService->StoredBalance() > 0);
        view->BuyClicked.Subscribe(this, &PiggyBankPopupController::OnBuyClicked);
    }
    _timeService->OnSecondPassedOnce.Subscribe(this, &PiggyBankPopupController::UpdateTimer);
    // Fills the text now rather than at the next tick, up to a second later.
    UpdateTimer();
    _analytics->TrySendEvent(Events::PopupOpened, {{"stored_balance", _piggyBankService->StoredBalance()}});
    _piggyBankService->MarkPopupOpened();
    Log::Info("[PiggyBankPopup] Opened");
    return {};
}

Task<> PiggyBankPopupController::HandleInitialAnimationAsync(CancellationToken ct) {
    co_await Delay(LightDelaySeconds, ct);
    if (const auto& lights = _piggyBankService->LocalConfig().LightOverrides) _lightService->ApplyOverrides(lights);
}

Task<> PiggyBankPopupController::OnPostShow(CancellationToken) {
    _piggyBankController->ActivateBank();
    co_await _piggyBankController->ShowBankAsync(_fullLoopCancellationTokenSource.Token());
}

void PiggyBankPopupController::OnBuyClicked() {
    if (_isCrushed) return;
    if (const Ref<PiggyBankPopupView> view = View()) view->SetBuyButtonInteractable(false);
    // Read before the claim changes it: with 500 coins and 200 in the bank, the counter has to
    // stay at 500 during the break.
    _balanceBeforeClaim = _currencyService->GetBalance(Currency::Coins);
    // The flag pairs this call with the one in ReleaseCounters: each side acts only when it flips
    // the flag, so repeating either does no harm to the count.
    if (!std::exchange(_holdsCounters, true)) _currencyDisplayService->BeginAnimation(Currency::Coins);
    // This claim's own result: a break that grants nothing reports 0 and flies nothing.
    _claimedAmount = _piggyBankService->ClaimStoredReward();
    // Nothing will fly, so there is no landing to wait for. The crush below still plays.
    if (_claimedAmount <= 0) ReleaseCounters();
    _display->SetFakeBalance(_balanceBeforeClaim);
    _analytics->TrySendEvent(Events::Break, {{"reward_id", std::string("coins")}, {"reward_amount", _claimedAmount}});
    HandleCrushAsync(_fullLoopCancellationTokenSource.Token()).Forget();
}

Task<> PiggyBankPopupController::HandleCrushAsync(CancellationToken ct) {
    _isCrushed = true;
    if (const Ref<PiggyBankPopupView> view = View()) view->ShowCurrencyDisplay();
    // The counter was hidden, so it shows the balance only now: keep it at the one from before the grant.
    _display->SetFakeBalance(_balanceBeforeClaim);
    // Read before the crush starts and copied into the callback, so that the coins leave from
    // where the bank stood, whatever the animation moves meanwhile.
    const Vector3 spawnPoint = _piggyBankController->ParticleSpawnPoint().Position();
    Audio::Play(_breakSound);
    if (_confetti && _claimedAmount > 0) {
        _confetti->GetNode().SetActive(true);
        _confetti->Play();
    }
    // If the popup hides first, the cancelled token ends this before the callback, no coins fly,
    // and OnHide lets the counters go instead.
    co_await _piggyBankController->CrushBankAsync(ct,
                                                  [this, spawnPoint] { ClaimRewardVisualized(spawnPoint).Forget(); });
}

Task<> PiggyBankPopupController::ClaimRewardVisualized(Vector3 spawnWorldPosition) {
    co_await _piggyBankService->VisualizeClaim(*_currencyDisplayService, _claimedAmount, spawnWorldPosition);
    // Only after the flight has ended, so that the counters change when the coins are in.
    ReleaseCounters();
    Log::Info("[PiggyBankPopup] Crush complete — reward visualized");
    Close();
}

Task<> PiggyBankPopupController::OnPreHide(CancellationToken ct) {
    if (_piggyBankService->LocalConfig().LightOverrides) _lightService->RevertLastOverrides();
    // A broken piggy has no hiding left to play.
    if (!_isCrushed) co_await _piggyBankController->HideBankAsync(ct);
}

Task<> PiggyBankPopupController::OnHide(CancellationToken) {
    _analytics->TrySendEvent(Events::PopupClosed, {{"was_purchased", _isCrushed}});
    // Matters when the popup closes between the claim and the landing; after a completed flight
    // the flag is already down and this does nothing.
    ReleaseCounters();
    _timeService->OnSecondPassedOnce.Unsubscribe(this);
    if (const Ref<PiggyBankPopupView> view = View()) view->BuyClicked.Unsubscribe(this);
    if (!_fullLoopCancellationTokenSource.IsCancelled()) _fullLoopCancellationTokenSource.Cancel();
    return {};
}

void PiggyBankPopupController::ReleaseCounters() {
    if (std::exchange(_holdsCounters, false)) _currencyDisplayService->EndAnimation(Currency::Coins);
}

void PiggyBankPopupController::UpdateTimer() {
    if (const Ref<PiggyBankPopupView> view = View()) view->SetTimerText(_piggyBankService->GetFormattedTimeRemaining());
}

} // namespace Vostrelin
