/*
 * Registers the mark and adds it after a lookup by interface, so other components of that kind
 * count too.
 */
#include "game/levels/city/ExcludeFromAutoInstancing.h"

namespace Vostrelin {

REGISTER_COMPONENT(ExcludeFromAutoInstancing);

void ExcludeFromAutoInstancing::Mark(Node& node) {
    if (!node.GetInParent<IExcludedFromAutoInstancing>()) node.Add<ExcludeFromAutoInstancing>();
}

} // namespace Vostrelin
