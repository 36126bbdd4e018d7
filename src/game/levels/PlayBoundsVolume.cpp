/*
 * Registers the play bounds component and names the six limits that describe its box.
 */
#include "game/levels/PlayBoundsVolume.h"

namespace Vostrelin {

REGISTER_COMPONENT(PlayBoundsVolume);

void PlayBoundsConfig::Describe(Fields& f) {
    f("MinX", MinX);
    f("MaxX", MaxX);
    f("MinY", MinY);
    f("MaxY", MaxY);
    f("MinZ", MinZ);
    f("MaxZ", MaxZ);
}

} // namespace Vostrelin
