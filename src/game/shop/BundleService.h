#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The skin-and-props bundle offers.
// TODO(shop): the offers; until then none is ever forced.
class BundleService {
public:
    /// Empty for no showcase; otherwise whether it is the discounted one.
    std::optional<bool> TryForceShowcaseOnLobbyLoad(int /*totalFlights*/, bool /*tutorialBusy*/) {
        return std::nullopt;
    }
};

} // namespace Vostrelin
