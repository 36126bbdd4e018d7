#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

/// The shop.
// TODO(shop): the popup. Until it has a template, callers ask `PopupRegistry::Has` first.
class NewShopPopup : public PopupController {};

} // namespace Vostrelin
