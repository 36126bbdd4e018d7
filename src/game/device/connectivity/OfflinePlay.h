#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Tells a player who plays offline what needs the network.
// TODO(connectivity): the messages.
class OfflinePlay {
public:
    bool IsActive() const { return false; }
    void ShowDownloadNeeded() {}
    void ShowFeatureLocked() {}
};

} // namespace Vostrelin
