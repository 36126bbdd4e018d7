/*
 * Runs a keypad popup on which a friends code is typed by button or keyboard. Each edit goes
 * through SetCode, which stores the code, redraws the slots and then raises CodeChanged. Joining
 * raises JoinClicked, which the controller hears while the popup is shown and answers by
 * completing with the code.
 */
#include "game/race/ui/EnterCodePopupController.h"

#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/rules/MultiplayerSettings.h"

namespace Vostrelin {

REGISTER_COMPONENT(EnterCodePopupView);
REGISTER_COMPONENT(EnterCodePopupController);

void EnterCodePopupView::Describe(Fields& f) {
    MultiplayerPopupView::Describe(f);
    f("_digitButtons", _digitButtons);
    f("_backspaceButton", _backspaceButton);
    f("_slotTexts", _slotTexts);
    f("_slotHighlights", _slotHighlights);
    f.Optional("_joinButton", _joinButton);
}

void EnterCodePopupView::OnCreate() {
    MultiplayerPopupView::OnCreate();
    // The position in the list is the digit, so the buttons must be listed from 0 to 9.
    for (size_t digit = 0; digit < _digitButtons.size(); ++digit)
        _digitButtons[digit]->clicked.Subscribe(this, [this, digit] { Append(static_cast<char>('0' + digit)); });
    _backspaceButton->clicked.Subscribe(this, &EnterCodePopupView::Backspace);
    if (_joinButton) _joinButton->clicked.Subscribe(this, [this] { JoinClicked.Raise(); });
    Refresh();
}

void EnterCodePopupView::Update() {
    // A keyboard types into the keypad as well.
    for (const char typed : Input::TypedText())
        if (typed >= '0' && typed <= '9') Append(typed);
    if (Input::KeyPressed(Key::Backspace)) Backspace();
    // Comes after the typed digits and Backspace, so Enter pressed in the same frame as the last
    // digit already sees the full code.
    if (Input::KeyPressed(Key::Enter) && IsComplete()) JoinClicked.Raise();
}

bool EnterCodePopupView::IsComplete() const {
    return std::ssize(_code) == MultiplayerSettings::FriendsCodeLength;
}

// Takes the code as it is; the length limit is kept by Append, which ignores digits once the code
// is complete.
void EnterCodePopupView::SetCode(std::string code) {
    _code = std::move(code);
    Refresh();
    CodeChanged.Raise(_code);
}

void EnterCodePopupView::Append(char digit) {
    if (!IsComplete()) SetCode(_code + digit);
}

void EnterCodePopupView::Backspace() {
    if (!_code.empty()) SetCode(_code.substr(0, _code.size() - 1));
}

void EnterCodePopupView::Refresh() {
    for (size_t i = 0; i < _slotTexts.size(); ++i)
        _slotTexts[i]->SetText(i < _code.size() ? std::string(1, _code[i]) : std::string());
    // Lights the slot that the next digit fills: after two digits, the one at index 2.
    for (size_t i = 0; i < _slotHighlights.size(); ++i)
        _slotHighlights[i]->SetEnabled(i == _code.size());
    if (_joinButton) _joinButton->SetInteractable(IsComplete());
}

Task<> EnterCodePopupController::OnShow(CancellationToken) {
    // Clears what an earlier showing left, before the join handler is attached.
    View().SetCode({});
    View().JoinClicked.Subscribe(this, &EnterCodePopupController::HandleJoin);
    return {};
}

Task<> EnterCodePopupController::OnHide(CancellationToken) {
    View().JoinClicked.Unsubscribe(this);
    return {};
}

void EnterCodePopupController::HandleJoin() {
    const std::string& code = View().Code();
    // Checks the length again because the join button, unlike the Enter key, raises JoinClicked
    // without a check. A code that fails either test leaves the popup open.
    if (View().IsComplete() && MultiplayerSettings::IsFriendsCode(code)) Complete(code);
}

} // namespace Vostrelin
