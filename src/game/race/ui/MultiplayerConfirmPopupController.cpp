/*
 * Asks the player a question with two answers and completes with true or false. The controller's
 * Setup only stores the texts, and OnShow hands them to the view, so Setup has to be called before
 * the popup is shown. The view turns button clicks into events, which the controller listens to
 * between OnShow and OnHide.
 */
#include "game/race/ui/MultiplayerConfirmPopupController.h"

#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"

namespace Vostrelin {

REGISTER_COMPONENT(MultiplayerConfirmPopupView);
REGISTER_COMPONENT(MultiplayerConfirmPopupController);

void MultiplayerConfirmPopupView::Describe(Fields& f) {
    MultiplayerPopupView::Describe(f);
    f.Optional("_titleText", _titleText);
    f("_messageText", _messageText);
    f("_confirmButton", _confirmButton);
    f("_confirmLabel", _confirmLabel);
    f("_cancelButton", _cancelButton);
    f("_cancelLabel", _cancelLabel);
}

void MultiplayerConfirmPopupView::OnCreate() {
    MultiplayerPopupView::OnCreate();
    _confirmButton->clicked.Subscribe(this, [this] { ConfirmClicked.Raise(); });
    _cancelButton->clicked.Subscribe(this, [this] { CancelClicked.Raise(); });
}

void MultiplayerConfirmPopupView::Setup(std::string_view message, std::string_view confirm, std::string_view cancel,
                                        std::string_view title) {
    // The title is optional in Describe, so a template may lack it and the reference is tested
    // before use.
    if (!title.empty() && _titleText) _titleText->SetText(std::string(title));
    _messageText->SetText(std::string(message));
    _confirmLabel->SetText(confirm.empty() ? "OK" : std::string(confirm));
    _cancelLabel->SetText(cancel.empty() ? "CANCEL" : std::string(cancel));
}

// Takes the strings by value and keeps them, so the caller's texts need not outlive the call.
void MultiplayerConfirmPopupController::Setup(std::string message, std::string confirm, std::string cancel,
                                              std::string title) {
    _message = std::move(message);
    _confirm = std::move(confirm);
    _cancel = std::move(cancel);
    _title = std::move(title);
}

Task<> MultiplayerConfirmPopupController::OnShow(CancellationToken) {
    View().Setup(_message, _confirm, _cancel, _title);
    View().ConfirmClicked.Subscribe(this, &MultiplayerConfirmPopupController::HandleConfirm);
    View().CancelClicked.Subscribe(this, &MultiplayerConfirmPopupController::HandleCancel);
    return {};
}

Task<> MultiplayerConfirmPopupController::OnHide(CancellationToken) {
    View().ConfirmClicked.Unsubscribe(this);
    View().CancelClicked.Unsubscribe(this);
    return {};
}

void MultiplayerConfirmPopupController::HandleConfirm() {
    // Set before Complete, so code that resumes on the result already finds Answered() true. It
    // also tells a chosen second answer from a popup closed without one.
    _answered = true;
    Complete(true);
}

void MultiplayerConfirmPopupController::HandleCancel() {
    _answered = true;
    Complete(false);
}

} // namespace Vostrelin
