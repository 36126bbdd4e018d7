#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Asks the player to update the app.
// TODO(device): the prompt.
class SoftUpdateService {
public:
    Task<> ShowIfEnabledAsync(CancellationToken) { return {}; }
};

} // namespace Vostrelin
