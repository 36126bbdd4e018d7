#pragma once

#include "engine/async/Task.h"

namespace Engine::Dns {

/// The host's numeric addresses, IPv4 first. Empty when the name is unknown, the network is off or time runs out.
Task<std::vector<std::string>> Resolve(std::string host, double timeoutSeconds, CancellationToken ct = {});

} // namespace Engine::Dns
