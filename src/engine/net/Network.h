#pragma once

#include <chrono>
#include <string>

namespace Engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// The link as a test or a script wants it.
struct NetworkConditions {
    /// False: nothing is reachable, and every exchange fails as it does on a device without a network.
    bool connected = true;
    /// Each exchange is held back for this long on the game's clock: a slow server that is the same in every run.
    double latencySeconds = 0;
    /// How long, on the wall clock, a virtual clock stands still for an answer from loopback before it runs on.
    std::chrono::milliseconds patience = std::chrono::seconds(20);
};

/// The running game's connection.
namespace Network {

/// The game's own server, without a closing slash; empty when it has none. The host sets it before boot.
const std::string& ServerUrl();
void SetServerUrl(std::string url);

NetworkConditions& Conditions();

/// With its server on loopback the game needs no network, so it is reachable whatever the machine's interfaces say.
NetworkReachability Reachability();
inline bool IsReachable() {
    return Reachability() != NetworkReachability::NotReachable;
}

} // namespace Network
} // namespace Engine
