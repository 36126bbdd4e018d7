#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class HelmetsReferences;
class ShoeReferences;
class WingsReferences;

/// What a pig wears over its skin. All of it hangs below the skin and goes with it.
struct PigOutfit {
    Ref<WingsReferences> wings;
    int wingVariantOverride = -1; ///< Below 0, the upgrade level picks the variant.
    Ref<HelmetsReferences> helmet;
    std::vector<Ref<ShoeReferences>> shoes;
    /// Whether the pig was wingless, and its wings' idle override, when the idle pose was last triggered.
    std::optional<std::pair<bool, std::string>> lastTriggeredIdle;
};

} // namespace Vostrelin
