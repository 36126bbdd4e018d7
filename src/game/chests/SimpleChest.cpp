/*
 * Hands out nothing; its content step waits 1.75 seconds, which delays hiding.
 */
#include "game/chests/SimpleChest.h"

namespace Vostrelin {

REGISTER_COMPONENT(SimpleChest);

Task<> SimpleChest::Show(CancellationToken ct) {
    co_await Delay(0.75, ct);
    co_await Delay(1, ct);
}

} // namespace Vostrelin
