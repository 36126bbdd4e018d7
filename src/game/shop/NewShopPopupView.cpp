/*
 * Registers the shop's popup view as a component.
 */
#include "game/shop/NewShopPopupView.h"

namespace Vostrelin {

REGISTER_COMPONENT(NewShopPopupView);

} // namespace Vostrelin
