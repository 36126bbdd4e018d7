/*
 * Puts up the end state of an account deletion: closing is switched off each time the popup is
 * shown, and the server's answer is handed on to the view.
 */
#include "game/backend/account/DeleteAccountCompletePopupController.h"

#include "game/backend/account/DeleteAccountCompletePopupView.h"

namespace Vostrelin {

REGISTER_COMPONENT(DeleteAccountCompletePopupController);

Task<> DeleteAccountCompletePopupController::OnShow(CancellationToken) {
    GetView<PopupView>().SetCloseEnabled(false);
    return {};
}

void DeleteAccountCompletePopupController::Setup(bool serverConfirmed) {
    GetView<DeleteAccountCompletePopupView>().ShowServerConfirmed(serverConfirmed);
}

} // namespace Vostrelin
