/*
 * Keeps the address of the game's server and the simulated state of its link, and derives from
 * them whether the network counts as reachable. Both lie in one Connection system, so they belong
 * to the running game. The machine's interfaces are asked only when the server is on another
 * machine.
 */
#include "engine/net/Network.h"

#include "engine/core/Runtime.h"
#include "engine/net/Url.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace Engine::Network {
namespace {

struct Connection final : System {
    std::string serverUrl;
    // Follows from serverUrl and is set together with it, so Reachability need not parse the URL.
    bool serverIsRemote = false;
    NetworkConditions conditions;
};

bool HasLiveInterface() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return true; // unknown: let the requests find out
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(first, freeifaddrs);
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // Both flags are masked but only one may be set, so a running loopback interface does not
        // count.
        const bool running = (entry->ifa_flags & (IFF_RUNNING | IFF_LOOPBACK)) == IFF_RUNNING;
        // An interface without an address has a null pointer here.
        const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        if (running && (family == AF_INET || family == AF_INET6)) return true;
    }
    return false;
}

} // namespace

const std::string& ServerUrl() {
    return GetSystem<Connection>().serverUrl;
}

void SetServerUrl(std::string url) {
    while (url.ends_with('/'))
        url.pop_back();
    Connection& connection = GetSystem<Connection>();
    // Must come before the move below, which empties `url`.
    connection.serverIsRemote = !url.empty() && !IsLoopbackUrl(url);
    connection.serverUrl = std::move(url);
}

NetworkConditions& Conditions() {
    return GetSystem<Connection>().conditions;
}

NetworkReachability Reachability() {
    const Connection& connection = GetSystem<Connection>();
    const bool reachable = connection.conditions.connected && (!connection.serverIsRemote || HasLiveInterface());
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

} // namespace Engine::Network
