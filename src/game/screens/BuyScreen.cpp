/*
 * Registers BuyScreen as a component; its few methods are defined in the header.
 */
#include "game/screens/BuyScreen.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuyScreen);

} // namespace Vostrelin
