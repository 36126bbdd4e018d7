#pragma once

#include <cstdint>
#include <string>

namespace Vostrelin {

/// A round's Go and end, in milliseconds of the shared server clock. The end only ever moves earlier.
struct RoundClock {
    int64_t GoServerMs = 0;
    int64_t EndServerMs = 0;

    RoundClock() = default;
    RoundClock(int64_t goServerMs, int64_t endServerMs) : GoServerMs(goServerMs), EndServerMs(endServerMs) {}

    /// The same Go, the end brought forward to `endServerMs` when that is earlier.
    RoundClock EndingBy(int64_t endServerMs) const;
    /// Negative before Go.
    float SecondsSinceGo(int64_t nowServerMs) const;
    /// Never below 0.
    float SecondsLeft(int64_t nowServerMs) const;
    bool IsOver(int64_t nowServerMs) const { return nowServerMs >= EndServerMs; }

    /// "01:05" for 64.2 s left: whole minutes and seconds, the seconds rounded up, never below zero nor above a day.
    static std::string Format(float secondsLeft);
};

} // namespace Vostrelin
