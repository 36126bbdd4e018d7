#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

/// Announces an ad break, runs it and pays for it.
// TODO(ads): the popup.
class CoffeeBreakPopupController : public PopupController {};

} // namespace Vostrelin
