/*
 * Registers the room's root component and binds its chest and mole.
 */
#include "game/chests/room/BuffChestStateActors.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffChestStateActors);

void BuffChestStateActors::Describe(Fields& f) {
    f("_buffChest", _buffChest);
    f("_mole", _mole);
}

} // namespace Vostrelin
