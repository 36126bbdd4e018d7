#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class AcceptTermsConsentAgent;

/// Shows the terms. There is no way to decline: closing it accepts them.
class AcceptTermsPopupController final : public PopupController {
private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;

    Injected<AcceptTermsConsentAgent> _agent{*this};
};

} // namespace Vostrelin
