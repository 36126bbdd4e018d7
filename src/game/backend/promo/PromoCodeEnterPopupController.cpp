/*
 * Runs the popup from typed code to delivered rewards. The view's events start a redemption, the
 * service's outcome becomes a coloured status, and a success closes the popup before the queued
 * rewards are delivered. `_busy` spans the wait for the answer: it turns away a second redemption
 * and protects the "checking" message from being cleared by typing.
 */
#include "game/backend/promo/PromoCodeEnterPopupController.h"

#include "engine/core/ScopeExit.h"
#include "game/backend/promo/PromoCodeEnterPopupView.h"
#include "game/backend/promo/PromoCodesService.h"

namespace Vostrelin {

REGISTER_COMPONENT(PromoCodeEnterPopupController);

Ref<PromoCodeEnterPopupView> PromoCodeEnterPopupController::View() const {
    return FindView<PromoCodeEnterPopupView>();
}

// Starts each showing with an empty field and an enabled button. The subscriptions made here are
// undone in `OnHide`, so they do not pile up when the popup is shown again.
Task<> PromoCodeEnterPopupController::OnShow(CancellationToken) {
    if (const Ref<PromoCodeEnterPopupView> view = View()) {
        ClearStatus();
        view->ClearInput();
        view->SetRedeemInteractable(true);
        view->RedeemClicked.Subscribe(this, &PromoCodeEnterPopupController::HandleRedeem);
        view->CodeChanged.Subscribe(this, &PromoCodeEnterPopupController::HandleCodeChanged);
        FocusWhenOpenAsync().Forget();
    }
    return {};
}

Task<> PromoCodeEnterPopupController::OnHide(CancellationToken) {
    if (const Ref<PromoCodeEnterPopupView> view = View()) {
        view->RedeemClicked.Unsubscribe(this, &PromoCodeEnterPopupController::HandleRedeem);
        view->CodeChanged.Unsubscribe(this, &PromoCodeEnterPopupController::HandleCodeChanged);
    }
    return {};
}

// Makes its first attempt on the next frame, then one per frame until the view accepts. The token
// ends the wait when the popup is destroyed.
Task<> PromoCodeEnterPopupController::FocusWhenOpenAsync() {
    const CancellationToken ct = DestroyToken();
    do
        co_await NextFrame(ct);
    while (!View()->TryFocusInput());
}

void PromoCodeEnterPopupController::ClearStatus() {
    if (const Ref<PromoCodeEnterPopupView> view = View()) view->SetStatus("", ClearedColor);
}

void PromoCodeEnterPopupController::HandleCodeChanged() {
    // Typing hides the last message, but not the one that an answer is on its way to.
    if (!_busy) ClearStatus();
}

void PromoCodeEnterPopupController::HandleRedeem() {
    const Ref<PromoCodeEnterPopupView> view = View();
    if (_busy || !view) return;
    RedeemAsync(view->Code()).Forget();
}

Task<> PromoCodeEnterPopupController::RedeemAsync(std::string code) {
    _busy = true;
    // After a success the button stays disabled through the closing delay; only a failure or the
    // next `OnShow` enables it again.
    View()->SetRedeemInteractable(false);
    View()->SetStatus(PromoCodeMessages::Checking, CheckingColor);

    // The player may close the popup during the wait, and the service is still needed after it.
    PromoCodesService& promoCodes = *_promoCodesService;
    PromoRedeemOutcome outcome;
    {
        const ScopeExit idle([this] { _busy = false; });
        outcome = co_await promoCodes.RedeemAsync(std::move(code));
    }
    if (IsDestroyed()) co_return;

    const bool succeeded = outcome.Display == PromoRedeemResult::Success;
    // Looked up again, since the view from before the wait may be gone.
    const Ref<PromoCodeEnterPopupView> view = View();
    if (view)
        view->SetStatus(PromoCodeMessages::For(outcome.Display, promoCodes.SwagUnlockCity()),
                        succeeded ? SuccessColor : ErrorColor);
    if (!succeeded) {
        if (view) view->SetRedeemInteractable(true);
        // An outcome can have queued rewards without being shown as a success, so they are
        // delivered from here too.
        if (outcome.Enqueued) promoCodes.DeliverPendingWhenIdleAsync().Forget();
        co_return;
    }
    co_await DelayRealtime(SuccessHoldSeconds);
    // The player may have closed the popup during the delay. Delivery follows in either case.
    if (!IsDestroyed() && !IsClosing()) Close();
    promoCodes.DeliverPendingWhenIdleAsync().Forget();
}

} // namespace Vostrelin
