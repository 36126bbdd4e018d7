/*
 * Gives the held content handle back when the component is destroyed.
 */
#include "game/backend/content/AddressableLease.h"

namespace Vostrelin {

REGISTER_COMPONENT(AddressableLease);

void AddressableLease::OnDestroy() {
    _handle.Release();
}

} // namespace Vostrelin
