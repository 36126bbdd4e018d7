#include "game/device/consent/terms/AcceptTermsPopupController.h"

#include "engine/ui/Text.h"
#include "game/device/consent/terms/AcceptTermsConsentAgent.h"

namespace Vostrelin {

REGISTER_COMPONENT(AcceptTermsPopupController);

void AcceptTermsPopupController::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_termsText", _termsText);
}

Task<> AcceptTermsPopupController::OnShow(CancellationToken) {
    _termsText->SetText(_agent->TermsText());
    Log::Info("[AcceptTermsPopup] Shown");
    return {};
}

Task<> AcceptTermsPopupController::OnPostShow(CancellationToken) {
    _agent->NoteShown();
    return {};
}

Task<> AcceptTermsPopupController::OnHide(CancellationToken) {
    Log::Info("[AcceptTermsPopup] Accepted and closed");
    return {};
}

} // namespace Vostrelin
