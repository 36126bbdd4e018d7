/*
 * Answers SNTP requests from the clock it is given, one datagram at a time on one thread. Each
 * request passes the shared fault switch first, so a test's fault can delay, spoil or shorten the
 * reply.
 */
#include "server/SntpServer.h"

#include "engine/net/UdpSocket.h"

#include <sys/socket.h>

#include <array>

namespace Server {
namespace {

using namespace Engine;
using Packet = std::array<uint8_t, 48>;

constexpr uint8_t ModeMask = 0x07, ClientMode = 3, ServerMode = 4;
constexpr uint8_t VersionMask = 0x38;
constexpr uint8_t SecondaryStratum = 2, NoTimeStratum = 0;
constexpr size_t StratumAt = 1, ReferenceAt = 16, OriginateAt = 24, ReceiveAt = 32, TransmitAt = 40, TimestampBytes = 8;

/// Seconds since 1900 and their fraction, 32 big-endian bits each.
void PutTimestamp(Packet& packet, size_t at, DateTime time) {
    const auto ticks = static_cast<uint64_t>((time - DateTime(1900, 1, 1)).Ticks());
    constexpr uint64_t Second = TimeSpan::TicksPerSecond;
    // The remainder is scaled to 32 bits: half a second gives 0x80000000. Seconds past 32 bits
    // fall off the top in the shift, as the format itself wraps in 2036.
    const uint64_t timestamp = (ticks / Second << 32) | ((ticks % Second << 32) / Second);
    for (size_t i = 0; i < TimestampBytes; ++i)
        packet[at + i] = static_cast<uint8_t>(timestamp >> (56 - 8 * i));
}

Packet ReplyTo(const Packet& request, DateTime now) {
    Packet reply{};
    // Echoes the client's version: a first byte of 0x23 is answered with 0x24.
    reply[0] = (request[0] & VersionMask) | ServerMode;
    reply[StratumAt] = SecondaryStratum;
    // The client's own sending time goes back to it, so that it can match the reply to its
    // request.
    std::copy_n(&request[TransmitAt], TimestampBytes, &reply[OriginateAt]);
    for (const size_t at : {ReferenceAt, ReceiveAt, TransmitAt})
        PutTimestamp(reply, at, now);
    return reply;
}

} // namespace

// `_thread` is declared last: it starts when the other members are ready, and is joined before the
// socket closes.
SntpServer::SntpServer(const std::string& host, int port, std::function<DateTime()> clock, FaultSwitch& faults)
    : _clock(std::move(clock)), _faults(faults), _socket(UdpSocket::Bind(host, port)),
      _thread([this](const std::stop_token& stop) { Serve(stop); }) {}

SntpServer::~SntpServer() {
    // The stop comes before the shutdown, so that the woken loop finds it set and ends.
    _thread.request_stop();
    shutdown(_socket.Get(), SHUT_RDWR); // wakes the thread in recvfrom
}

int SntpServer::Port() const {
    return UdpSocket::LocalPort(_socket);
}

void SntpServer::Serve(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        Packet request{};
        sockaddr_storage sender{};
        socklen_t senderSize = sizeof sender;
        auto* address = reinterpret_cast<sockaddr*>(&sender);
        const ssize_t received = recvfrom(_socket.Get(), request.data(), request.size(), 0, address, &senderSize);
        if (received != std::ssize(request) || (request[0] & ModeMask) != ClientMode) continue;

        // The empty path meets only faults without a prefix. A slow one is sat out here, before
        // the clock is read, so the reply tells the time after the delay.
        const Fault::Kind fault = _faults.Suffer({}).kind;
        Packet reply = ReplyTo(request, _clock());
        if (fault == Fault::Kind::Down) reply[StratumAt] = NoTimeStratum;
        if (fault == Fault::Kind::Garbage) reply.fill(0xFF);
        const size_t size = fault == Fault::Kind::CutOff ? reply.size() / 2 : reply.size();
        sendto(_socket.Get(), reply.data(), size, MSG_NOSIGNAL, address, senderSize);
    }
}

} // namespace Server
