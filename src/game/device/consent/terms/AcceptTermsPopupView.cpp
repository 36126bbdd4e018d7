/*
 * Writes the two addresses into the terms format and puts the result in the popup's text field.
 */
#include "game/device/consent/terms/AcceptTermsPopupView.h"

#include "engine/core/Format.h"
#include "engine/ui/Text.h"

namespace Vostrelin {

REGISTER_COMPONENT(AcceptTermsPopupView);

void AcceptTermsPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    // Optional in content, so SetContent has to cope with a popup that has no such text.
    f.Optional("_termsText", _termsText);
}

void AcceptTermsPopupView::SetContent(const std::string& termsText, const std::string& termsOfServiceUrl,
                                      const std::string& privacyPolicyUrl) {
    if (_termsText) _termsText->SetText(Format(termsText, termsOfServiceUrl, privacyPolicyUrl));
}

} // namespace Vostrelin
