/*
 * Turns the popup's widgets into two events and a few setters for its controller. Typed text
 * passes through `OnCodeValueChanged`, which cleans the field before `CodeChanged` is raised, and
 * both the button and the keyboard's return end in `RedeemClicked`.
 */
#include "game/backend/promo/PromoCodeEnterPopupView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "game/backend/promo/PromoCodeInput.h"

namespace Vostrelin {

REGISTER_COMPONENT(PromoCodeEnterPopupView);

void PromoCodeEnterPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_codeInput", _codeInput);
    f.Optional("_redeemButton", _redeemButton);
    f.Optional("_glowStatusColor", _glowStatusColor);
    f.Optional("_statusText", _statusText);
}

void PromoCodeEnterPopupView::OnCreate() {
    PopupView::OnCreate();
    if (_redeemButton) _redeemButton->clicked.Subscribe(this, [this] { RedeemClicked.Raise(); });
    if (_codeInput) {
        // The field accepts more than a code's 12 characters so that spaces do not use up the
        // room. "ab c-12 34-xyz" has 14 characters, and cleaning leaves the 12 of "abc-1234-xyz".
        _codeInput->characterLimit = PromoCodeInput::MaxRawLength;
        _codeInput->changed.Subscribe(this, &PromoCodeEnterPopupView::OnCodeValueChanged);
        _codeInput->submitted.Subscribe(this, [this] { OnSubmitted(); });
    }
}

void PromoCodeEnterPopupView::OnCodeValueChanged(const std::string& value) {
    // Spaces, invisible characters and whatever runs past a code's length never stay in the field.
    if (std::string cleaned = PromoCodeInput::Clean(value); cleaned != value) {
        // Set without notifying, or the correction would come back into this handler as another
        // change.
        _codeInput->SetTextWithoutNotify(std::move(cleaned));
        _codeInput->MoveCaretToEnd();
    }
    CodeChanged.Raise();
}

// When the template has no button, the return key is accepted every time.
void PromoCodeEnterPopupView::OnSubmitted() {
    // The keyboard's return presses the redeem button, as long as a tap could.
    if (!_redeemButton || _redeemButton->Interactable()) RedeemClicked.Raise();
}

std::string PromoCodeEnterPopupView::Code() const {
    return _codeInput ? PromoCodeInput::Clean(_codeInput->GetText()) : std::string();
}

void PromoCodeEnterPopupView::ClearInput() {
    if (_codeInput) _codeInput->SetText("");
}

void PromoCodeEnterPopupView::SetRedeemInteractable(bool interactable) {
    if (_redeemButton) _redeemButton->SetInteractable(interactable);
}

void PromoCodeEnterPopupView::SetStatus(std::string message, Color color) {
    if (_statusText) _statusText->SetText(std::move(message));
    if (_glowStatusColor) _glowStatusColor->SetColor(color);
}

// A missing field counts as done, because a caller that retries until true would otherwise never
// stop.
bool PromoCodeEnterPopupView::TryFocusInput() {
    if (!_codeInput) return true;
    if (!_codeInput->IsInteractable()) return false;
    _codeInput->Focus();
    return true;
}

} // namespace Vostrelin
