#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

struct SwagBoxItemConfig;

/// Shows one granted item.
// TODO(swag): the popup.
class SwagItemRevealPopupController : public PopupController {
public:
    void Setup(const SwagBoxItemConfig&, bool /*isNew*/) {}
};

} // namespace Vostrelin
