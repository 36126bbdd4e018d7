/*
 * Runs the deletion dialogue from the view's two events to the final popup. The handlers are
 * attached while the popup is shown and detached when it hides. Cancel goes back to the settings,
 * while confirm starts a coroutine that carries on after the click handler has returned.
 */
#include "game/backend/account/DeleteAccountPopupController.h"

#include "engine/ui/CanvasGroup.h"
#include "game/backend/account/DeleteAccountCompletePopupController.h"
#include "game/backend/account/DeleteAccountPopupView.h"
#include "game/backend/cloud/CloudSaveService.h"
#include "game/backend/promo/PromoCodesService.h"
#include "game/device/user/UserService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class SettingsPopupController;

REGISTER_COMPONENT(DeleteAccountPopupController);

Task<> DeleteAccountPopupController::OnShow(CancellationToken) {
    if (const Ref<DeleteAccountPopupView> view = FindView<DeleteAccountPopupView>()) {
        view->ConfirmClicked.Subscribe(this, &DeleteAccountPopupController::OnConfirmClicked);
        view->CancelClicked.Subscribe(this, &DeleteAccountPopupController::OnCancelClicked);
    }
    return {};
}

// Mirrors OnShow, so that a popup shown again does not handle one click twice.
Task<> DeleteAccountPopupController::OnHide(CancellationToken) {
    if (const Ref<DeleteAccountPopupView> view = FindView<DeleteAccountPopupView>()) {
        view->ConfirmClicked.Unsubscribe(this);
        view->CancelClicked.Unsubscribe(this);
    }
    return {};
}

void DeleteAccountPopupController::OnConfirmClicked(const std::string& email) {
    ConfirmAsync(email).Forget();
}

void DeleteAccountPopupController::OnCancelClicked() {
    Close();
    _popupService->ShowScheduled(Type::Of<SettingsPopupController>());
}

// The address is taken by value, because the coroutine outlives the reference that the event
// passed.
Task<> DeleteAccountPopupController::ConfirmAsync(std::string email) {
    Log::Info("[DeleteAccount] User confirmed account deletion. Deleting the PlayFab player, then wiping local data.");
    // Blocks a second confirm, or a cancel, while the server is being asked.
    GetNode().Require<CanvasGroup>().SetInteractable(false);
    // Suspended before the first wait, so that a reconcile still in flight drops its answer
    // instead of applying it to records that are being deleted.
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
    // Set before the popup opens, so that it appears with the right message.
    popup->Setup(deleted);
    if (FindView<PopupView>()) Close();
    co_await _popupService->OpenPreparedModal(popup, {}, /*waitForTutorial=*/false);
}

} // namespace Vostrelin
