#pragma once

#include "game/common/IGameState.h"
#include "game/ui/screens/ScreenView.h"

namespace Vostrelin {

/// Empty: the showcase has buttons of its own, and this only takes the place of the previous state's screen.
class BuyScreen final : public StateScreen<BuyState> {
    Task<> PlayEnterAsync(CancellationToken) override { return {}; }
    Task<> PlayExitAsync(CancellationToken) override { return {}; }
};

} // namespace Vostrelin
