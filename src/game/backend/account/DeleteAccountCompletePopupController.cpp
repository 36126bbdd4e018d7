#include "game/backend/account/DeleteAccountCompletePopupController.h"

#include "game/ui/popups/PopupView.h"

namespace Vostrelin {

REGISTER_COMPONENT(DeleteAccountCompletePopupController);

void DeleteAccountCompletePopupController::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_confirmedMessage", _confirmedMessage);
    f("_unconfirmedMessage", _unconfirmedMessage);
}

Task<> DeleteAccountCompletePopupController::OnShow(CancellationToken) {
    GetView<PopupView>().SetCloseEnabled(false);
    return {};
}

void DeleteAccountCompletePopupController::Setup(bool serverConfirmed) {
    _confirmedMessage->SetActive(serverConfirmed);
    _unconfirmedMessage->SetActive(!serverConfirmed);
}

} // namespace Vostrelin
