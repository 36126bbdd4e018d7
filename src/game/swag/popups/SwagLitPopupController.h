#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class LightService;
class SwagBoxService;

/// A popup that lights the scene for its swag while it is open.
class SwagLitPopupController : public PopupController {
protected:
    Task<> OnShow(CancellationToken ct) override;

    Injected<SwagBoxService> _swag{*this};

private:
    Task<> OnPreHide(CancellationToken ct) override;

    Injected<LightService> _light{*this};
};

} // namespace Vostrelin
