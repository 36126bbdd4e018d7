/*
 * Keeps time as a count of 100 ns ticks that Advance adds to, on top of zero or the given start
 * for a virtual clock, and of the machine's steady or system clock for a real one.
 */
#include "engine/core/Clock.h"

#include <cmath>

namespace Engine {
namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, Clock::TicksPerSecond>>;
constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

} // namespace

Clock::Clock(Kind kind, int64_t virtualStartTicks) : _kind(kind), _virtualStartTicks(virtualStartTicks) {}

double Clock::Seconds() const {
    int64_t ticks = _advancedTicks;
    if (!IsVirtual()) ticks += duration_cast<Ticks>(std::chrono::steady_clock::now() - _realStart).count();
    return static_cast<double>(ticks) / TicksPerSecond;
}

int64_t Clock::UtcTicks() const {
    if (IsVirtual()) return _virtualStartTicks + _advancedTicks;
    const auto sinceUnixEpoch = duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return UnixEpochTicks + sinceUnixEpoch.count() + _advancedTicks;
}

void Clock::Advance(double seconds) {
    // Rounds to whole ticks, so an advance of less than 50 ns adds nothing.
    _advancedTicks += std::llround(seconds * TicksPerSecond);
}

} // namespace Engine
