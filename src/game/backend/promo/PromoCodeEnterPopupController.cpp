#include "game/backend/promo/PromoCodeEnterPopupController.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "game/backend/promo/PromoCodeInput.h"
#include "game/backend/promo/PromoCodesService.h"

namespace Vostrelin {
namespace {

constexpr double SuccessHoldSeconds = 0.6;
constexpr Color SuccessColor{0, 1, 0, 1};
constexpr Color ErrorColor{1, 0, 0, 1};
constexpr Color CheckingColor{1, 0.85f, 0.2f, 1};
constexpr Color ClearedColor{0, 0, 0, 0};

} // namespace

REGISTER_COMPONENT(PromoCodeEnterPopupController);

void PromoCodeEnterPopupController::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_codeInput", _codeInput);
    f("_redeemButton", _redeemButton);
    f("_glowStatusColor", _glowStatusColor);
    f("_statusText", _statusText);
}

Task<> PromoCodeEnterPopupController::OnShow(CancellationToken) {
    SetStatus("", ClearedColor);
    _codeInput->characterLimit = PromoCodeInput::MaxRawLength;
    _codeInput->changed.Subscribe(this, &PromoCodeEnterPopupController::HandleCodeChanged);
    _codeInput->submitted.Subscribe(this, [this] { RedeemAsync().Forget(); });
    _redeemButton->clicked.Subscribe(this, [this] { RedeemAsync().Forget(); });
    FocusWhenOpenAsync().Forget();
    return {};
}

Task<> PromoCodeEnterPopupController::FocusWhenOpenAsync() {
    const CancellationToken ct = DestroyToken();
    do
        co_await NextFrame(ct);
    while (!_codeInput->IsInteractable());
    _codeInput->Focus();
}

void PromoCodeEnterPopupController::HandleCodeChanged(const std::string& text) {
    if (std::string cleaned = PromoCodeInput::Clean(text); cleaned != text) {
        _codeInput->SetTextWithoutNotify(std::move(cleaned));
        _codeInput->MoveCaretToEnd();
    }
    if (!_busy) SetStatus("", ClearedColor);
}

Task<> PromoCodeEnterPopupController::RedeemAsync() {
    if (std::exchange(_busy, true)) co_return;
    _redeemButton->SetInteractable(false);
    SetStatus("Checking...", CheckingColor);

    // The player may close the popup during any wait; the rewards are owed all the same.
    PromoCodesService& promoCodes = *_promoCodes;
    const PromoRedeemOutcome outcome = co_await promoCodes.RedeemAsync(_codeInput->GetText());
    const bool succeeded = outcome.Display == PromoRedeemResult::Success;
    if (_statusText) {
        SetStatus(outcome.Message(promoCodes.SwagUnlockCity()), succeeded ? SuccessColor : ErrorColor);
        _redeemButton->SetInteractable(!succeeded);
    }
    _busy = succeeded;

    if (succeeded) {
        co_await DelayRealtime(SuccessHoldSeconds);
        if (_statusText && !IsClosing()) Close();
    }
    if (succeeded || outcome.Enqueued) co_await promoCodes.DeliverPendingWhenIdleAsync();
}

void PromoCodeEnterPopupController::SetStatus(std::string message, Color color) {
    _statusText->SetText(std::move(message));
    _glowStatusColor->SetColor(color);
}

} // namespace Vostrelin
