#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

/// The settings.
// TODO(settings): the popup.
class SettingsPopupController : public PopupController {};

} // namespace Vostrelin
