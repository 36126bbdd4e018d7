/*
 * Asks SNTP hosts one after another over UDP and gives the transmit time of the first usable
 * reply. Each host goes through parsing, name lookup, one 48-byte exchange and a check of the
 * reply; a failure at any step throws, is logged, and moves the loop to the next host. When the
 * list is used up the result is empty.
 */
#include "game/device/time/NtpTimeProvider.h"

#include "engine/net/Dns.h"
#include "engine/net/Network.h"
#include "engine/net/Udp.h"
#include "engine/net/Url.h"

namespace Vostrelin {
namespace {

constexpr int DefaultPort = 123;
constexpr size_t PacketBytes = 48;
constexpr size_t TransmitTimeOffset = 40;
/// No leap warning, version 4, from a client.
constexpr uint8_t RequestHeader = 0x23;
constexpr int UnsynchronisedLeap = 3;
constexpr int ServerMode = 4;
constexpr int MaxStratum = 15;

uint32_t ReadBigEndian(std::span<const uint8_t> buffer, size_t offset) {
    uint32_t value = 0;
    for (const uint8_t byte : buffer.subspan(offset, sizeof value))
        value = value << 8 | byte;
    return value;
}

Url ParseHost(const std::string& host) {
    const bool hasPort = host.find(':') != std::string::npos && !host.ends_with(']');
    const auto url = Url::Parse(hasPort ? "http://" + host : fmt::format("http://{}:{}", host, DefaultPort));
    if (!url) throw std::runtime_error("Not a host name.");
    return *url;
}

} // namespace

Task<std::optional<DateTime>> NtpTimeProvider::GetUtcTimeAsync(int timeoutSec, CancellationToken ct) {
    for (const std::string& host : Hosts()) {
        try {
            co_return co_await GetUtcAsyncByHost(host, timeoutSec, ct);
        } catch (const std::exception& error) {
            // Cancellation must leave the loop here, or it would be logged as a host failure and
            // the next host would be asked.
            ct.ThrowIfCancelled();
            Log::Error("[NTP] host={} FAIL: {}", host, error.what());
        }
    }
    co_return std::nullopt;
}

std::vector<std::string> NtpTimeProvider::Hosts() const {
    const auto server = Url::Parse(Network::ServerUrl());
    if (!_config.ntpHosts.empty() || !server) return _config.ntpHosts;
    // The brackets keep the colons of an IPv6 address apart from the port's colon, as in
    // "[::1]:8080", which ParseHost then splits correctly.
    const bool isIpv6 = server->host.find(':') != std::string::npos;
    return {fmt::format("{}:{}", isIpv6 ? "[" + server->host + "]" : server->host, server->port)};
}

Task<DateTime> NtpTimeProvider::GetUtcAsyncByHost(std::string host, int timeoutSec, CancellationToken ct) {
    const Url target = ParseHost(host);
    const std::vector<std::string> addresses = co_await Dns::Resolve(target.host, timeoutSec, ct);
    if (addresses.empty()) throw std::runtime_error("DNS resolution timed out for " + target.host);

    std::vector<uint8_t> request(PacketBytes);
    request[0] = RequestHeader;
    const auto reply = co_await Udp::Ask(addresses.front(), target.port, request, timeoutSec, ct);
    if (!reply) throw std::runtime_error("The operation has timed out.");
    // This must precede the two calls below, which read fixed offsets up to byte 47 without
    // checking the size.
    if (reply->size() < PacketBytes) throw std::runtime_error("Bad NTP packet.");
    if (!IsUsableReply(*reply)) throw std::runtime_error("Unusable NTP reply.");
    co_return ReadNtpTimestamp(*reply, TransmitTimeOffset);
}

// The first byte packs leap, version and mode: 0x24 gives leap 0 and mode 4 and passes, 0xE4 gives
// leap 3 and fails. Zero transmit seconds are refused, as they would read as the year 1900.
bool NtpTimeProvider::IsUsableReply(std::span<const uint8_t> reply) {
    const int leap = reply[0] >> 6;
    const int mode = reply[0] & 0b111;
    const int stratum = reply[1];
    return leap != UnsynchronisedLeap && mode == ServerMode && stratum >= 1 && stratum <= MaxStratum &&
           ReadBigEndian(reply, TransmitTimeOffset) != 0;
}

// Four bytes of seconds since 1900 are followed by four of binary fraction: 0x80000000 scaled by
// 2^-32 is 0.5 s.
DateTime NtpTimeProvider::ReadNtpTimestamp(std::span<const uint8_t> buffer, size_t offset) {
    const DateTime epoch(1900, 1, 1);
    const double fraction = std::ldexp(ReadBigEndian(buffer, offset + sizeof(uint32_t)), -32);
    return epoch.AddSeconds(ReadBigEndian(buffer, offset)).AddSeconds(fraction);
}

} // namespace Vostrelin
