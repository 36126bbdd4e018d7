#pragma once

#include "game/common/Game.h"

#include <string>

namespace Vostrelin {

/// Sends content requests to the primary host or its mirror.
// TODO(backend): the hosts and the failover.
class ContentHostRouter {
public:
    std::string ActiveHost() const { return {}; }
    static std::string Label(std::string_view host) { return std::string(host); }
    /// `fetched`: the load had to download something.
    void ReportRemoteLoadSucceeded(bool /*fetched*/) {}
};

} // namespace Vostrelin
