#pragma once

#include "game/device/time/ITimeRemoteApiProvider.h"

#include <span>

namespace Vostrelin {

/// Asks a list of SNTP servers in turn.
class NtpTimeProvider final : public ITimeRemoteApiProvider {
public:
    explicit NtpTimeProvider(const TimeSourcesConfig& config) : _config(config) {}

    /// Fails only by cancellation.
    Task<std::optional<DateTime>> GetUtcTimeAsync(int timeoutSec, CancellationToken ct) override;

    /// Both take a whole packet.
    static bool IsUsableReply(std::span<const uint8_t> reply);
    static DateTime ReadNtpTimestamp(std::span<const uint8_t> buffer, size_t offset);

private:
    std::vector<std::string> Hosts() const;
    static Task<DateTime> GetUtcAsyncByHost(std::string host, int timeoutSec, CancellationToken ct);

    const TimeSourcesConfig& _config;
};

} // namespace Vostrelin
