#pragma once

#include "game/swag/SwagTypes.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

struct SwagBoxRollResult;

/// Opens a swag box.
// TODO(swag): the popup.
class SwagBoxPopupController : public PopupController {
public:
    void Setup(const SwagBoxRollResult&, SwagBoxOrigin) {}
    void Setup(SwagBoxType, SwagBoxOrigin) {}
};

} // namespace Vostrelin
