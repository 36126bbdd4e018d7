// The room's clock: the master's clock is the server clock, and every other member measures its offset to it with
// bursts of pings, keeping the sample with the shortest round trip.

#include "engine/core/Time.h"
#include "game/race/network/PhotonRoomClient.h"

#include <fmt/format.h>

#include <limits>

namespace Vostrelin {

using namespace Engine;

namespace {

constexpr size_t PingBytes = 8;
constexpr size_t PongBytes = 16;
/// Beyond it a pong names no clock: offsets within it leave room for any difference between two server times.
constexpr int64_t LargestOffsetMs = std::numeric_limits<int64_t>::max() / 4;

void Put(Bytes& bytes, int64_t value) {
    for (int shift = 0; shift < 64; shift += 8)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> shift));
}

int64_t Take(const Bytes& bytes, size_t at) {
    uint64_t value = 0;
    for (size_t i = 0; i < 8; ++i)
        value |= uint64_t{bytes[at + i]} << (8 * i);
    return static_cast<int64_t>(value);
}

} // namespace

int64_t PhotonRoomClient::LocalMs() const {
    if (_clock) return _clock();
    return _startedAtMs + static_cast<int64_t>((Time::RealtimeSinceStartup() - _startedAtSeconds) * 1000);
}

void PhotonRoomClient::ResetClock() {
    _clockOffsetMs = 0;
    _clockSynced = _clockSyncing = false;
}

void PhotonRoomClient::StartClockSync() {
    _clockBurst = 0;
    _clockSyncing = !IsMasterClient();
    if (_clockSyncing) StartClockBurst(LocalMs());
}

void PhotonRoomClient::StartClockBurst(int64_t now) {
    _clockPingsSent = _clockPongs = 0;
    _clockNextPingMs = now;
    ++_clockBurst;
    _clockBurstDeadlineMs = now + ClockBurstTimeoutMs;
    _clockBestRttMs = std::numeric_limits<int64_t>::max();
}

void PhotonRoomClient::TickClock(int64_t now) {
    if (!_clockSyncing) return;
    if (!IsInRoom() || IsMasterClient()) {
        _clockSyncing = false;
        return;
    }
    if (_clockPingsSent < ClockPingsPerBurst && now >= _clockNextPingMs) {
        ++_clockPingsSent;
        _clockNextPingMs = now + ClockPingSpacingMs;
        Bytes ping;
        Put(ping, now);
        _client->RaiseEvent(ClockPingEvent, ping, RealtimeReceivers::Master, false);
    }
    if (_clockPongs < ClockPingsPerBurst) {
        if (now < _clockBurstDeadlineMs) return;
        if (_clockPongs == 0) {
            if (_clockBurst < ClockBurstAttempts) return StartClockBurst(now);
            _warn("The room's clock did not answer; this device's own clock is used");
            _clockSynced = true;
            _clockSyncing = false;
            return;
        }
    }
    ApplyClock(_clockBestOffsetMs, _clockBestRttMs);
    _clockSyncing = false;
}

void PhotonRoomClient::HandleClockPing(int32_t sender, const Bytes& data) {
    if (!IsMasterClient() || data.size() < PingBytes) return;
    Bytes pong(data.begin(), data.begin() + PingBytes);
    Put(pong, NowMs());
    _client->RaiseEvent(ClockPongEvent, pong, RealtimeReceivers::Listed, false, {sender});
}

void PhotonRoomClient::HandleClockPong(int32_t sender, const Bytes& data) {
    if (!_clockSyncing || data.size() < PongBytes || !IsInRoom() || sender != _client->Room()->master) return;
    const int64_t now = LocalMs();
    // Whatever the master sends: a round trip or an offset that does not fit is no sample, as a negative one is not.
    int64_t rtt = 0, offset = 0;
    if (__builtin_sub_overflow(now, Take(data, 0), &rtt) || rtt < 0) return;
    if (__builtin_sub_overflow(Take(data, PingBytes), now, &offset) ||
        __builtin_add_overflow(offset, rtt / 2, &offset) || offset > LargestOffsetMs || offset < -LargestOffsetMs)
        return;
    ++_clockPongs;
    if (rtt < _clockBestRttMs) {
        _clockBestRttMs = rtt;
        // Halved rounding down, as the round trip is never negative here.
        _clockBestOffsetMs = offset;
    }
}

void PhotonRoomClient::ApplyClock(int64_t offsetMs, int64_t rttMs) {
    if (_clockSynced && std::abs(offsetMs - _clockOffsetMs) <= ClockResyncToleranceMs) return;
    _clockOffsetMs = offsetMs;
    _log(fmt::format("Room clock offset {} ms (round trip {} ms)", offsetMs, rttMs));
    _clockSynced = true;
}

} // namespace Vostrelin
