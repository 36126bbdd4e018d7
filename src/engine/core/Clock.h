#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace Engine {

/// The source of all time in a game: the machine's clock, or a virtual one that moves only when told to.
/// It may be read from any thread and may outlive a runtime, so a restarted game and its server share one.
class Clock {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    /// Monday 2026-01-05 12:00 UTC, in 100 ns ticks from year 1.
    static constexpr int64_t DefaultVirtualStart = 639'032'112'000'000'000;

    enum class Kind { Real, Virtual };

    explicit Clock(Kind kind, int64_t virtualStartTicks = DefaultVirtualStart);

    bool IsVirtual() const { return _kind == Kind::Virtual; }

    /// Seconds since the clock was made; never runs backwards.
    double Seconds() const;
    /// The device's UTC time in 100 ns ticks from year 1.
    int64_t UtcTicks() const;

    /// Moves the clock forward, as if that much time had passed.
    void Advance(double seconds);

private:
    Kind _kind;
    int64_t _virtualStartTicks;
    std::chrono::steady_clock::time_point _realStart = std::chrono::steady_clock::now();
    std::atomic<int64_t> _advancedTicks = 0;
};

} // namespace Engine
