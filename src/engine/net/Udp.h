#pragma once

#include "engine/async/Task.h"

namespace Engine::Udp {

/// Sends one datagram to a numeric address and gives the first that comes back from that address and port; those of
/// other senders are never seen. Nothing when time runs out. Throws when the peer or the network cannot be reached.
Task<std::optional<std::vector<uint8_t>>> Ask(std::string address, int port, std::vector<uint8_t> request,
                                              double timeoutSeconds, CancellationToken ct = {});

} // namespace Engine::Udp
