#include "game/backend/account/DeleteAccountCompletePopupController.h"

namespace Vostrelin {

REGISTER_COMPONENT(DeleteAccountCompletePopupController);

void DeleteAccountCompletePopupController::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_confirmedMessage", _confirmedMessage);
    f("_unconfirmedMessage", _unconfirmedMessage);
}

void DeleteAccountCompletePopupController::Setup(bool serverConfirmed) {
    _confirmedMessage->SetActive(serverConfirmed);
    _unconfirmedMessage->SetActive(!serverConfirmed);
}

} // namespace Vostrelin
