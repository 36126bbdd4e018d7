/*
 * Asks the player for a room's password and completes the popup with it once the check passes. The
 * view turns both the button and the text field's submit into one event. The controller listens to
 * that event between show and hide, reads the trimmed password, and either completes or shows the
 * error and stays open. Setup must have given the room first, since without one no password is
 * accepted.
 */
#include "game/race/ui/MultiplayerPasswordPopupController.h"

#include "engine/core/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "game/race/rooms/RoomPassword.h"
#include "game/rules/MultiplayerSettings.h"

namespace Vostrelin {

REGISTER_COMPONENT(MultiplayerPasswordPopupView);
REGISTER_COMPONENT(MultiplayerPasswordPopupController);

void MultiplayerPasswordPopupView::Describe(Fields& f) {
    MultiplayerPopupView::Describe(f);
    f.Optional("_titleText", _titleText);
    f("_roomNameText", _roomNameText);
    f("_passwordInput", _passwordInput);
    f("_joinButton", _joinButton);
    f("_errorText", _errorText);
}

void MultiplayerPasswordPopupView::OnCreate() {
    MultiplayerPopupView::OnCreate();
    _passwordInput->SetPassword(true);
    _passwordInput->characterLimit = MultiplayerSettings::PasswordMaxLength;
    _passwordInput->submitted.Subscribe(this, [this](const std::string&) { JoinClicked.Raise(); });
    _joinButton->clicked.Subscribe(this, [this] { JoinClicked.Raise(); });
}

void MultiplayerPasswordPopupView::SetRoomName(std::string_view name) {
    _roomNameText->SetText(Literal(name));
}

void MultiplayerPasswordPopupView::SetError(std::string_view error) {
    SetShownText(*_errorText, error);
}

// Input of three spaces comes back empty, which the join refuses like a wrong password.
std::string MultiplayerPasswordPopupView::Password() const {
    return std::string(Strings::Trim(_passwordInput->GetText()));
}

Task<> MultiplayerPasswordPopupController::OnShow(CancellationToken) {
    View().SetRoomName(_room ? _room->Name : std::string());
    View().SetError({});
    // Paired with the unsubscribe in OnHide, so a press reaches the controller only while the
    // popup is shown.
    View().JoinClicked.Subscribe(this, &MultiplayerPasswordPopupController::HandleJoin);
    return {};
}

Task<> MultiplayerPasswordPopupController::OnHide(CancellationToken) {
    View().JoinClicked.Unsubscribe(this);
    return {};
}

void MultiplayerPasswordPopupController::HandleJoin() {
    const std::string password = View().Password();
    // A listed room shows only its salt, so the relay tells a wrong password; a whole verifier is checked here.
    if (!_room || password.empty() ||
        (RoomPassword::CanCheck(_room->PasswordVerifier) && !RoomPassword::Check(_room->PasswordVerifier, password))) {
        // The popup stays open for another try; only Complete hands a password to whoever asked.
        View().SetError(MultiplayerPasswordPopupView::WrongPasswordText);
        return;
    }
    Complete(password);
}

} // namespace Vostrelin
