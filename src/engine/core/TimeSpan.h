/*
 * Keeps a signed length of time as one 64-bit tick count and computes components and totals from
 * it on demand. The factories for larger units all pass through FromMilliseconds, which does the
 * rounding and the range check. Subtraction is addition of the negated value, so overflow is
 * caught in a single operator.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Reader;
class Writer;

/// A length of time in ticks of 100 ns. Arithmetic saturates at `MinValue` and `MaxValue`.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    // Takes ticks exactly, without the rounding of the From functions; being explicit, it keeps a
    // bare integer from passing as a span.
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}

    static constexpr TimeSpan Zero() { return {}; }
    // One above INT64_MIN, so that MinValue and MaxValue are each other's negation.
    static constexpr TimeSpan MinValue() { return TimeSpan(-INT64_MAX); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

    /// These round to the nearest millisecond, halves away from zero.
    static constexpr TimeSpan FromMilliseconds(double milliseconds) {
        constexpr auto Limit = static_cast<double>(INT64_MAX / TicksPerMillisecond);
        // Checked before the cast, because converting a double outside the integer's range is
        // undefined. NaN fails every comparison here and ends as Zero.
        if (milliseconds > -Limit && milliseconds < Limit)
            return TimeSpan(static_cast<int64_t>(milliseconds + (milliseconds < 0 ? -0.5 : 0.5)) * TicksPerMillisecond);
        return milliseconds > 0 ? MaxValue() : milliseconds < 0 ? MinValue() : Zero();
    }
    static constexpr TimeSpan FromSeconds(double seconds) { return FromMilliseconds(seconds * 1000); }
    static constexpr TimeSpan FromMinutes(double minutes) { return FromMilliseconds(minutes * 60'000); }
    static constexpr TimeSpan FromHours(double hours) { return FromMilliseconds(hours * 3'600'000); }
    static constexpr TimeSpan FromDays(double days) { return FromMilliseconds(days * 86'400'000); }

    /// Reads "[-][d.]hh:mm[:ss[.fffffff]]".
    static std::optional<TimeSpan> TryParse(std::string_view text);

    constexpr int64_t Ticks() const { return _ticks; }

    /// The components, each with the span's sign.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    // Division and remainder truncate toward zero, so minus 90 minutes gives -1 hour and -30
    // minutes.
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    // The cast comes before the division, which keeps the fraction: 12 hours is 0.5 days.
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    constexpr TimeSpan Abs() const { return _ticks < 0 ? -*this : *this; }

    /// By default as `TryParse` reads it; else a picture of d, hh, mm, ss and f, without a sign: "d.hh:mm:ss".
    /// A backslash keeps the next character as it is.
    std::string ToString(std::string_view format = {}) const;

    void Read(const Reader& reader);
    void Write(Writer& writer) const;

    constexpr auto operator<=>(const TimeSpan&) const = default;
    // INT64_MIN has no positive counterpart, and negating it would overflow.
    constexpr TimeSpan operator-() const { return _ticks == INT64_MIN ? MaxValue() : TimeSpan(-_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const {
        int64_t sum = 0;
        // A sum overflows only when both operands have the same sign, so the left one tells which
        // end was passed: MaxValue plus one tick stays MaxValue.
        if (__builtin_add_overflow(_ticks, other._ticks, &sum)) return _ticks < 0 ? MinValue() : MaxValue();
        return TimeSpan(sum);
    }
    constexpr TimeSpan operator-(TimeSpan other) const { return *this + -other; }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

private:
    int64_t _ticks = 0;
};

} // namespace Engine
