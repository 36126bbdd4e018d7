/*
 * Converts instants to and from calendar fields and text. Formatting and parsing walk the same
 * tokenized pictures: ToString writes each field, while a Scanner consumes it into a Civil, whose
 * ToInstant checks that the date exists before making ticks. The scanner does not stop at a
 * missing piece but remembers it, so callers must ask IsComplete before using the result. The
 * game's time comes from the current runtime's clock, and the system's from the machine.
 */
#include "engine/core/DateTime.h"

#include "engine/core/Runtime.h"
#include "engine/core/Strings.h"
#include "engine/core/TimePicture.h"
#include "engine/json/Fields.h"

#include <array>
#include <chrono>
#include <ctime>
#include <span>
#include <stdexcept>

namespace Engine {
namespace {

namespace chrono = std::chrono;

constexpr std::string_view FieldLetters = "yMdHmsf";
constexpr std::string_view Digits = "0123456789";
constexpr int NameWidth = 3;
constexpr int MaxYear = 9999;
// Indexed by DayOfWeek, so Sunday must stay first.
constexpr std::array<std::string_view, 7> DayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> MonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

/// A calendar date and a time of day that may or may not exist.
struct Civil {
    // Fields that a picture lacks keep these values, so a time without a date falls on the first
    // day of year 1.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int64_t fractionTicks = 0;

    std::optional<DateTime> ToInstant() const {
        const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
        // The month is checked before DaysInMonth uses it. A second of 60 is refused, so leap
        // seconds do not parse.
        if (!within(year, 1, MaxYear) || !within(month, 1, 12) || !within(day, 1, DateTime::DaysInMonth(year, month)) ||
            !within(hour, 0, 23) || !within(minute, 0, 59) || !within(second, 0, 59))
            return std::nullopt;
        // Days count from 1970 and are negative before it. 1970-01-02 01:00 gives (1 * 24 + 1) *
        // 3600 = 90000 seconds.
        const int64_t days = chrono::sys_days(chrono::year(year) / month / day).time_since_epoch().count();
        return DateTime::FromUnixSeconds(((days * 24 + hour) * 60 + minute) * 60 + second).AddTicks(fractionTicks);
    }
};

chrono::year_month_day CalendarDate(DateTime instant) {
    // Going back to midnight first makes the difference a whole number of days, so dates before
    // 1970 are not rounded towards the epoch.
    return chrono::sys_days(chrono::days((instant.Date() - DateTime::UnixEpoch()).Days()));
}

std::string_view PictureOf(std::string_view format) {
    if (format == "o" || format == "O") return "yyyy-MM-ddTHH:mm:ss.fffffffZ";
    if (format == "s") return "yyyy-MM-ddTHH:mm:ss";
    if (format == "u" || format.empty()) return "yyyy-MM-dd HH:mm:ssZ";
    if (format == "r" || format == "R") return "ddd, dd MMM yyyy HH:mm:ss 'GMT'";
    // Text that is not one of the short names above is taken as a picture itself.
    return format;
}

/// Takes pieces off the front of a text. Once one is missing, `IsComplete` stays false.
class Scanner {
public:
    explicit Scanner(std::string_view text) : _rest(text) {}

    bool IsComplete() const { return _ok && _rest.empty(); }

    // For optional pieces: a mismatch consumes nothing and leaves the scan valid, unlike Expect,
    // which marks it as failed.
    bool Accept(std::string_view piece) {
        if (!_rest.starts_with(piece)) return false;
        _rest.remove_prefix(piece.size());
        return true;
    }

    void Expect(std::string_view piece) { _ok &= Accept(piece); }

    std::string TakeDigits(size_t fewest, size_t most) {
        // With only digits left the search returns npos, and the smaller limit and the text's
        // length bound the piece.
        const std::string digits(_rest.substr(0, std::min(_rest.find_first_not_of(Digits), most)));
        _ok &= digits.size() >= fewest;
        _rest.remove_prefix(digits.size());
        return digits;
    }

    // The width is the fewest digits, and at least two may be taken: a width of 1 reads "7" or
    // "12", 2 reads exactly two and 4 exactly four. With too few digits the scan has already
    // failed, whatever number is returned.
    int TakeNumber(int width) {
        const auto fewest = static_cast<size_t>(width);
        return Strings::ParseInt(TakeDigits(fewest, std::max<size_t>(fewest, 2))).value_or(0);
    }

    // Names match with their exact case. When none fits, the result is the size of the list, which
    // makes month 13, and the scan is marked as failed.
    int TakeName(std::span<const std::string_view> names) {
        const auto found = std::ranges::find_if(names, [this](std::string_view name) { return Accept(name); });
        _ok &= found != names.end();
        return static_cast<int>(found - names.begin());
    }

    /// Reads the fields of a picture into `civil`.
    void TakePicture(std::string_view picture, Civil& civil) {
        for (const auto [letter, width] : TimePicture::Tokenize(picture, FieldLetters)) {
            // A width of 0 marks a literal character, which must match even if it is also a field
            // letter.
            switch (width == 0 ? '\0' : letter) {
            // Two-digit years belong to this century: "25" is read as 2025.
            case 'y': civil.year = TakeNumber(width) + (width <= 2 ? 2000 : 0); break;
            case 'M': civil.month = width >= NameWidth ? TakeName(MonthNames) + 1 : TakeNumber(width); break;
            case 'd':
                // The weekday's name is consumed but not stored; the date comes from the other
                // fields.
                if (width >= NameWidth)
                    TakeName(DayNames);
                else
                    civil.day = TakeNumber(width);
                break;
            case 'H': civil.hour = TakeNumber(width); break;
            case 'm': civil.minute = TakeNumber(width); break;
            case 's': civil.second = TakeNumber(width); break;
            case 'f':
                // Accepts from one digit up to the field's width.
                civil.fractionTicks = TimePicture::FractionTicks(TakeDigits(1, static_cast<size_t>(width)));
                break;
            default: Expect({&letter, 1});
            }
        }
    }

    /// "Z", "+02:00", "-0530" or nothing.
    TimeSpan TakeZone() {
        const int sign = Accept("+") ? 1 : Accept("-") ? -1 : 0;
        if (sign == 0) {
            Accept("Z");
            return {};
        }
        const int hours = TakeNumber(2);
        Accept(":");
        // The sign covers hours and minutes together: "-0530" is -(5 * 60 + 30) = -330 minutes.
        // Minutes may be left out, as in "+02".
        return TimeSpan::FromMinutes(sign * (hours * 60 + (_rest.empty() ? 0 : TakeNumber(2))));
    }

private:
    std::string_view _rest;
    bool _ok = true;
};

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    // ToInstant builds its result from ticks and not through this constructor, so the two do not
    // recurse.
    const auto instant = Civil{year, month, day, hour, minute, second}.ToInstant();
    if (!instant)
        throw std::out_of_range(
            fmt::format("There is no time {}-{}-{} {}:{}:{}", year, month, day, hour, minute, second));
    *this = *instant;
}

DateTime DateTime::UtcNow() {
    return DateTime(Runtime::Current().Clock().UtcTicks());
}

DateTime DateTime::SystemUtcNow() {
    using Tick = chrono::duration<int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
    return UnixEpoch().AddTicks(chrono::floor<Tick>(chrono::system_clock::now().time_since_epoch()).count());
}

TimeSpan DateTime::LocalUtcOffset() {
    // The offset is looked up for the game's current time, so daylight saving follows a clock that
    // has been moved.
    const std::time_t now = UtcNow().ToUnixSeconds();
    std::tm local{};
    localtime_r(&now, &local);
    return TimeSpan(local.tm_gmtoff * TimeSpan::TicksPerSecond);
}

// The month must be from 1 to 12; the calendar's last day accounts for leap years, giving 29 for
// February 2024.
int DateTime::DaysInMonth(int year, int month) {
    return static_cast<int>(static_cast<unsigned>((chrono::year(year) / month / chrono::last).day()));
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    const std::string trimmed = Strings::Trim(text);
    Scanner scanner(trimmed);
    Civil civil;
    scanner.TakePicture("yyyy-MM-dd", civil);
    // The date is required and the time optional. Once a "T" or space is taken, hours and minutes
    // must follow, while seconds and a fraction may be left out.
    if (scanner.Accept("T") || scanner.Accept(" ")) {
        scanner.TakePicture("HH:mm", civil);
        if (scanner.Accept(":")) scanner.TakePicture("ss", civil);
        if (scanner.Accept("."))
            civil.fractionTicks = TimePicture::FractionTicks(scanner.TakeDigits(1, trimmed.size()));
    }
    // The zone must be taken before the completeness check, which refuses any text still left
    // over.
    const TimeSpan zone = scanner.TakeZone();
    const auto local = civil.ToInstant();
    if (!scanner.IsComplete() || !local) return std::nullopt;
    // Local time is ahead of UTC by the zone, so 18:30 at +02:00 becomes 16:30.
    return *local - zone;
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format) {
    Scanner scanner(text);
    Civil civil;
    scanner.TakePicture(PictureOf(format), civil);
    // Nothing is trimmed and no zone is applied; a "Z" in the picture is only a character to
    // match.
    return scanner.IsComplete() ? civil.ToInstant() : std::nullopt;
}

int DateTime::Year() const {
    return static_cast<int>(CalendarDate(*this).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(*this).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(*this).day()));
}
int DateTime::DayOfYear() const {
    // January 1 is 0 days after itself, hence the added 1.
    return (*this - DateTime(Year(), 1, 1)).Days() + 1;
}

DateTime DateTime::AddMonths(int count) const {
    // Months are counted from year 0 in 64 bits, so a large count cannot overflow. March 2025 less
    // 3 is 24299, which splits into year 2024 and month 11 + 1 = 12.
    const int64_t months = int64_t{Year()} * 12 + Month() - 1 + count;
    // Results outside years 1 to 9999 settle at a limit here, before the constructor below could
    // throw.
    if (months < 12) return MinValue();
    if (months / 12 > MaxYear) return MaxValue();
    const auto year = static_cast<int>(months / 12);
    const auto month = static_cast<int>(months % 12 + 1);
    // The day is limited to the new month's length, so January 31 plus one month is the last day
    // of February.
    return DateTime(year, month, std::min(Day(), DaysInMonth(year, month))) + TimeOfDay();
}

std::string DateTime::ToString(std::string_view format) const {
    std::string text;
    for (const auto [letter, width] : TimePicture::Tokenize(PictureOf(format), FieldLetters)) {
        // The width is a minimum: year 45 under "yyyy" becomes "0045", and a longer number is not
        // cut.
        const auto padded = [width](int value) { return fmt::format("{:0{}}", value, width); };
        const bool named = width >= NameWidth;
        switch (width == 0 ? '\0' : letter) {
        case 'y': text += padded(width <= 2 ? Year() % 100 : Year()); break;
        case 'M': text += named ? std::string(MonthNames[static_cast<size_t>(Month() - 1)]) : padded(Month()); break;
        case 'd': text += named ? std::string(DayNames[static_cast<size_t>(DayOfWeek())]) : padded(Day()); break;
        case 'H': text += padded(Hour()); break;
        case 'm': text += padded(Minute()); break;
        case 's': text += padded(Second()); break;
        case 'f': text += TimePicture::FractionDigits(_ticks, width); break;
        default: text += letter;
        }
    }
    return text;
}

void DateTime::Read(const Reader& reader) {
    const auto instant = TryParse(reader.AsString());
    if (!instant) reader.Fail("expected a time such as \"2025-03-01T18:30:00Z\"");
    *this = *instant;
}

void DateTime::Write(Writer& writer) const {
    std::string fraction = ToString(".fffffff");
    // Trailing zeros go, so ".2500000" becomes ".25". With the point in the set, ".0000000" finds
    // nothing to keep, and npos + 1 is 0, which erases it all.
    fraction.erase(fraction.find_last_not_of(".0") + 1);
    writer.SetString(ToString("s") + fraction + 'Z');
}

} // namespace Engine
