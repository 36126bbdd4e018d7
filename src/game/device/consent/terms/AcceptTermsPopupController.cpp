/*
 * Fills the terms popup from the consent agent's text and links as it opens, and tells the agent
 * once it has been shown.
 */
#include "game/device/consent/terms/AcceptTermsPopupController.h"

#include "game/config/ProjectLinksConfig.h"
#include "game/device/consent/terms/AcceptTermsConsentAgent.h"
#include "game/device/consent/terms/AcceptTermsPopupView.h"

namespace Vostrelin {

REGISTER_COMPONENT(AcceptTermsPopupController);

Task<> AcceptTermsPopupController::OnShow(CancellationToken) {
    if (const Ref<AcceptTermsPopupView> view = FindView<AcceptTermsPopupView>())
        view->SetContent(_agent->TermsText(), _agent->Links().TermsOfServiceUrl, _agent->Links().PrivacyPolicyUrl);
    Log::Info("[AcceptTermsPopup] Shown");
    return {};
}

Task<> AcceptTermsPopupController::OnPostShow(CancellationToken) {
    // Noted at this later stage and not in OnShow, so a popup that fails while opening leaves the
    // agent's flag false.
    _agent->NoteShown();
    return {};
}

Task<> AcceptTermsPopupController::OnHide(CancellationToken) {
    Log::Info("[AcceptTermsPopup] Accepted and closed");
    return {};
}

} // namespace Vostrelin
