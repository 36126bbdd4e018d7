/*
 * Registers the helmet component and lists its variants' fields straight among its own.
 */
#include "game/flight/body/outfit/HelmetsReferences.h"

namespace Vostrelin {

REGISTER_COMPONENT(HelmetsReferences);

void HelmetsReferences::Describe(Fields& f) {
    f("_helmetType", _helmetType);
    f("_leaveAll", _leaveAll);
    _variants.Describe(f);
}

} // namespace Vostrelin
