#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Watches the connection, and decides whether the game waits for it or plays on without.
// TODO(connectivity): the probe. Until then the device counts as online.
class OfflineBlocker {
public:
    /// Offline, and the game is blocked.
    bool IsOffline() const { return false; }
    /// Offline, and the game goes on.
    bool PlaysOffline() const { return false; }
    Task<> WaitUntilOnlineAsync(CancellationToken = {}) const { return {}; }
};

} // namespace Vostrelin
