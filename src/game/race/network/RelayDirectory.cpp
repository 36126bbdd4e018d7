/*
 * Finds a region's race relay by fetching the backend's list and taking the first entry under that
 * region. `FindAsync` takes the default host and the choice of TLS from the backend's URL, then
 * lets the entry supply the port and perhaps another host. The failures it finds are logged in
 * detail but thrown with one shared text.
 */
#include "game/race/network/RelayDirectory.h"

#include "engine/content/Content.h"
#include "engine/net/Http.h"
#include "engine/net/Url.h"
#include "engine/net/realtime/StreamLink.h"
#include "game/backend/BackendConfig.h"
#include "game/race/network/IMultiplayerNetwork.h"

#include <fmt/format.h>

namespace Vostrelin::RelayDirectory {

namespace {

constexpr double ListTimeoutSeconds = 10;
constexpr int64_t MaxPort = 65535;
constexpr char Unreachable[] = "Could not reach the race server";

} // namespace

Task<RelayAddress> FindAsync(std::string backendUrl, std::string region, CancellationToken ct) {
    const std::optional<Url> url = Url::Parse(backendUrl);
    if (!url) {
        Log::Warning("[MpNetwork] No race server at '{}'", backendUrl);
        throw MultiplayerNetworkException(Unreachable);
    }
    const HttpResponse response = co_await Http::Get(backendUrl + "/relays", ListTimeoutSeconds, ct);
    if (!response.Succeeded()) {
        Log::Warning("[MpNetwork] The list of race relays did not come: {}", response.error);
        throw MultiplayerNetworkException(Unreachable);
    }
    // TLS follows the backend's scheme alone, even when the entry names another host.
    RelayAddress address{.host = url->host, .tls = url->scheme == "https" ? StreamTls::Client() : nullptr};
    try {
        // `at` throws for a missing key, so a region that is not listed ends in the catch below.
        const Json entries = ParseJson(response.body, "relays").at("regions").at(region);
        if (!entries.is_array() || entries.empty()) throw std::runtime_error("no relay is listed");
        const Json& entry = entries.front();
        // Checked as it is read: a port past the type's range would wrap round to another, or be no number at all.
        const Json& port = entry.at("port");
        // The type is tested first, so `get` never meets text: "5055" and 1.5 both fail here.
        if (!port.is_number_integer() || port.get<int64_t>() < 1 || port.get<int64_t>() > MaxPort)
            throw std::runtime_error("the relay has no port");
        address.port = port.get<int>();
        if (entry.contains("host")) address.host = entry.at("host").get<std::string>();
        // Covers an entry whose "host" is empty as well as a backend URL without one.
        if (address.host.empty()) throw std::runtime_error("the relay has no address");
    } catch (const std::exception& error) {
        Log::Warning("[MpNetwork] No race relay for region '{}': {}", region, error.what());
        throw MultiplayerNetworkException(Unreachable);
    }
    co_return address;
}

std::string BackendUrl() {
    return Content::Load<BackendConfig>("config/backend")->BaseUrl();
}

} // namespace Vostrelin::RelayDirectory
