#pragma once

#include "game/ui/popups/PopupView.h"

namespace Engine {
class Text;
}

namespace Vostrelin {

/// The terms, with the addresses of the terms of service and of the privacy policy written into them.
class AcceptTermsPopupView final : public PopupView {
public:
    /// `termsText` is a format in which {0} stands for the terms of service's address and {1} for the privacy policy's.
    void SetContent(const std::string& termsText, const std::string& termsOfServiceUrl,
                    const std::string& privacyPolicyUrl);

    void Describe(Fields& f) override;

private:
    Ref<Text> _termsText;
};

} // namespace Vostrelin
