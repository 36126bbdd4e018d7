#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

enum class SwagBoxType { Swag };

struct SwagBoxOrigin {
    std::string Source;
};

/// Opens a swag box.
// TODO(swag): the popup.
class SwagBoxPopupController : public PopupController {
public:
    void Setup(SwagBoxType, SwagBoxOrigin) {}
};

} // namespace Vostrelin
