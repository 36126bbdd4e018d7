#include "game/backend/account/DeleteAccountPopupController.h"

#include "engine/core/Strings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "game/backend/account/DeleteAccountCompletePopupController.h"
#include "game/backend/cloud/CloudSaveService.h"
#include "game/backend/promo/PromoCodesService.h"
#include "game/device/user/UserService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class SettingsPopupController;
namespace {

bool IsWord(std::string_view text, size_t minLength, std::u32string_view alsoAllowed = {}) {
    const std::u32string characters = Strings::Decode(text);
    return characters.size() >= minLength && std::ranges::all_of(characters, [&](char32_t c) {
               return Strings::IsWordCharacter(c) || alsoAllowed.find(c) != std::u32string_view::npos;
           });
}

} // namespace

REGISTER_COMPONENT(DeleteAccountPopupController);

bool DeleteAccountPopupController::ValidateEmail(std::string_view email) {
    const std::vector<std::string> halves = Strings::Split(email, '@');
    if (halves.size() != 2 || !IsWord(halves[0], 1, U".-")) return false;
    const std::vector<std::string> labels = Strings::Split(halves[1], '.');
    return labels.size() >= 2 && IsWord(labels[0], 1, U"-") &&
           std::all_of(labels.begin() + 1, labels.end(), [](const std::string& label) { return IsWord(label, 2); });
}

void DeleteAccountPopupController::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_confirmButton", _confirmButton);
    f("_cancelButton", _cancelButton);
    f("_emailInputField", _emailInputField);
    f("_emailHint", _emailHint);
}

Task<> DeleteAccountPopupController::OnShow(CancellationToken) {
    _confirmButton->clicked.Subscribe(this, &DeleteAccountPopupController::OnConfirmClicked);
    _cancelButton->clicked.Subscribe(this, &DeleteAccountPopupController::OnCancelClicked);
    _emailInputField->changed.Subscribe(this, [this] {
        if (_emailHint) _emailHint->SetActive(false);
    });
    return {};
}

void DeleteAccountPopupController::OnConfirmClicked() {
    if (ValidateEmail(_emailInputField->GetText()))
        ConfirmAsync(_emailInputField->GetText()).Forget();
    else if (_emailHint)
        _emailHint->SetActive(true);
}

void DeleteAccountPopupController::OnCancelClicked() {
    Close();
    _popupService->ShowScheduled(Type::Of<SettingsPopupController>());
}

Task<> DeleteAccountPopupController::ConfirmAsync(std::string email) {
    Log::Info("[DeleteAccount] User confirmed account deletion. Deleting the PlayFab player, then wiping local data.");
    GetNode().Require<CanvasGroup>().SetInteractable(false);
    _cloudSave->Suspend();

    // Whatever the server says, or fails to say, the device's data goes.
    bool deleted = false;
    try {
        deleted = co_await _promoCodes->TryDeletePlayFabAccountAsync();
        Log::Info("[DeleteAccount] PlayFab player deleted: {}", deleted ? "True" : "False");
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    _userService->DeleteUser(email);

    const auto [handle, popup] = _popupService->PrepareModal<DeleteAccountCompletePopupController>();
    popup->Setup(deleted);
    if (_confirmButton) Close();
    co_await _popupService->OpenPreparedModal(popup, {}, /*waitForTutorial=*/false);
}

} // namespace Vostrelin
