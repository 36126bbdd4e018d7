/*
 * Turns the server's answer into one of two messages: a single flag drives both nodes in opposite
 * senses, so they are never both shown or both hidden.
 */
#include "game/backend/account/DeleteAccountCompletePopupView.h"

namespace Vostrelin {

REGISTER_COMPONENT(DeleteAccountCompletePopupView);

void DeleteAccountCompletePopupView::Describe(Fields& f) {
    AnimatedPopupView::Describe(f);
    f("_confirmedMessage", _confirmedMessage);
    f("_unconfirmedMessage", _unconfirmedMessage);
}

void DeleteAccountCompletePopupView::ShowServerConfirmed(bool serverConfirmed) {
    _confirmedMessage->SetActive(serverConfirmed);
    _unconfirmedMessage->SetActive(!serverConfirmed);
}

} // namespace Vostrelin
