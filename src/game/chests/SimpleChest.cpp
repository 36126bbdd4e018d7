#include "game/chests/SimpleChest.h"

namespace Vostrelin {

REGISTER_COMPONENT(SimpleChest);

constexpr float OpenPauseSeconds = 1.75f;

Task<> SimpleChest::Show(CancellationToken ct) {
    return Delay(OpenPauseSeconds, ct);
}

} // namespace Vostrelin
