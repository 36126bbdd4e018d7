#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Sends content requests to the primary host or its mirror.
// TODO(backend): the hosts and the failover.
class ContentHostRouter {
public:
    /// `fetched`: the load had to download something.
    void ReportRemoteLoadSucceeded(bool /*fetched*/) {}
};

} // namespace Vostrelin
