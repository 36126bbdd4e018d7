#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

/// Offers the no-ads perk.
// TODO(shop): the popup and its lobby widget; until then "no_ads_popup_enabled" stays off.
class NoAdsPopupController : public PopupController {};

} // namespace Vostrelin
