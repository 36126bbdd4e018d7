/*
 * Registers the component, whose methods are defined inline in the header.
 */
#include "game/ui/widgets/RvButton.h"

namespace Vostrelin {

REGISTER_COMPONENT(RvButton);

} // namespace Vostrelin
