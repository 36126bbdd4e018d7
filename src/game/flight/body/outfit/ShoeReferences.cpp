/*
 * Registers the shoe component and lists its type and variant fields.
 */
#include "game/flight/body/outfit/ShoeReferences.h"

namespace Vostrelin {

REGISTER_COMPONENT(ShoeReferences);

void ShoeReferences::Describe(Fields& f) {
    f("_shoeType", _shoeType);
    _variants.Describe(f);
}

} // namespace Vostrelin
