#pragma once

#include "engine/core/TimeSpan.h"

#include <algorithm>

namespace Engine {

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// An instant in UTC, in ticks of 100 ns since 0001-01-01. The default is `MinValue`, which records use for "never".
/// Values are kept within the years 1 to 9999, so a wild number in a save cannot overflow.
class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks) : _ticks(std::clamp<int64_t>(ticks, 0, MaxTicks)) {}
    /// Throws `std::out_of_range` for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static constexpr DateTime MinValue() { return {}; }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static constexpr DateTime UnixEpoch() { return DateTime(719'162 * TimeSpan::TicksPerDay); }
    static DateTime FromUnixSeconds(int64_t seconds) { return UnixEpoch().AddSeconds(static_cast<double>(seconds)); }
    static DateTime FromUnixMilliseconds(int64_t milliseconds) {
        return UnixEpoch().AddMilliseconds(static_cast<double>(milliseconds));
    }

    /// The device's clock as the running game sees it: the player can set it, and a test can make it virtual.
    static DateTime UtcNow();
    /// The machine's own clock, for code that runs outside a game.
    static DateTime SystemUtcNow();
    /// How far the device's time zone is ahead of UTC.
    static TimeSpan LocalUtcOffset();
    static int DaysInMonth(int year, int month);

    /// Reads ISO 8601: "2025-03-01", "2025-03-01 18:30", "2025-03-01T18:30:00.25+02:00". No zone means UTC.
    static std::optional<DateTime> TryParse(std::string_view text);
    /// Reads exactly what `ToString(format)` writes.
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format);

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr int64_t ToUnixSeconds() const {
        return _ticks / TimeSpan::TicksPerSecond - UnixEpoch()._ticks / TimeSpan::TicksPerSecond;
    }
    constexpr int64_t ToUnixMilliseconds() const {
        return _ticks / TimeSpan::TicksPerMillisecond - UnixEpoch()._ticks / TimeSpan::TicksPerMillisecond;
    }

    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    constexpr Engine::DayOfWeek DayOfWeek() const {
        return static_cast<Engine::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
    }
    constexpr int Hour() const { return TimeOfDay().Hours(); }
    constexpr int Minute() const { return TimeOfDay().Minutes(); }
    constexpr int Second() const { return TimeOfDay().Seconds(); }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }
    /// The midnight that began this day.
    constexpr DateTime Date() const { return *this - TimeOfDay(); }

    constexpr DateTime AddTicks(int64_t ticks) const { return *this + TimeSpan(ticks); }
    constexpr DateTime AddMilliseconds(double count) const { return *this + TimeSpan::FromMilliseconds(count); }
    constexpr DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
    constexpr DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
    constexpr DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
    constexpr DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }
    /// A day that the new month lacks becomes its last.
    DateTime AddMonths(int count) const;
    DateTime AddYears(int count) const { return AddMonths(12 * count); }

    /// "o" is "2025-03-01T18:30:00.0000000Z", "s" the same up to the seconds, "u" (the default) "2025-03-01 18:30:00Z"
    /// and "r" an HTTP date. Anything else is a picture of yyyy, MM, MMM, dd, ddd, HH, mm, ss, f and 'quoted text'.
    std::string ToString(std::string_view format = {}) const;

    /// In JSON an instant is ISO 8601 text.
    void Read(const Reader& reader);
    void Write(Writer& writer) const;

    constexpr auto operator<=>(const DateTime&) const = default;
    constexpr DateTime operator+(TimeSpan span) const { return DateTime((TimeSpan(_ticks) + span).Ticks()); }
    constexpr DateTime operator-(TimeSpan span) const { return *this + -span; }
    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    constexpr DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

private:
    static constexpr int64_t MaxTicks = 3'652'059 * TimeSpan::TicksPerDay - 1;

    int64_t _ticks = 0;
};

} // namespace Engine
