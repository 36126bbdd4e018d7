#pragma once

#include "engine/json/Json.h"

#include <string>
#include <utility>
#include <vector>

namespace Tools {

/// What `./run load` plays.
struct LoadOptions {
    int players = 200;
    int saves = 20; ///< of each player, each after a read
    /// Over which the players begin, one after another at even steps; with 0 they all begin at once.
    int rampMs = 0;
    /// The servers' hosts and ports, over which the players are dealt in turn; none: a server of the tool's own.
    std::vector<std::pair<std::string, int>> servers;
};

/// Lets the players log in and save without a pause, and gives the figures that `./run load` prints.
Engine::Json MeasureLoad(const LoadOptions& options);

/// The host and port of a server's address, "http://HOST:PORT"; the host is a numeric IPv4 address.
std::pair<std::string, int> HostAndPort(const std::string& url);

} // namespace Tools
