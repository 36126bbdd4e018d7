/*
 * Takes the UTC time from the header of one HTTP answer; a failed request throws, while an
 * unreadable header is logged and gives nothing.
 */
#include "game/device/time/GoogleTimeProvider.h"

#include "engine/net/Http.h"
#include "engine/net/Network.h"

namespace Vostrelin {

Task<std::optional<DateTime>> GoogleTimeProvider::GetUtcTimeAsync(int timeoutSec, CancellationToken ct) {
    const std::string url = _config.probeUrl.empty() ? Network::ServerUrl() + "/generate_204" : _config.probeUrl;
    const HttpResponse response = co_await Http::Get(url, timeoutSec, ct);
    response.ThrowIfFailed();

    // HTTP dates hold whole seconds, so the time can lag by up to one second.
    const std::string header = response.Header("date");
    const std::optional<DateTime> time = DateTime::TryParseExact(header, "r");
    if (!time) Log::Error("[GoogleTime] no parseable date header: '{}'", header);
    co_return time;
}

} // namespace Vostrelin
