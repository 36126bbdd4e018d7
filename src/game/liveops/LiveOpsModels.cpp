/*
 * Parses recurrence rules into the fields that the schedule walk reads, and guards the
 * construction of windows. A rule is split at semicolons into key and value pairs, whose values go
 * through the weekday and week number parsers. An unknown frequency, weekday or malformed week
 * number throws, while an unusable interval is passed over.
 */
#include "game/liveops/LiveOpsModels.h"

#include "engine/core/Strings.h"

#include <charconv>

namespace Vostrelin {

namespace {

// The whole trimmed text must be a number, so 2x fails. A negative number passes here and is
// refused when the monthly walk uses it.
int ParseWeekNumber(std::string_view piece) {
    const std::string text = Strings::Trim(piece);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw ScheduleFormatError("Input string '" + text + "' was not in a correct format.");
    return value;
}

} // namespace

// Expects upper case, which Parse supplies. A day with an ordinal, such as 2MO, throws.
DayOfWeek RRule::ParseDay(std::string_view token) {
    static constexpr std::pair<std::string_view, DayOfWeek> Days[] = {
        {"MO", DayOfWeek::Monday},   {"TU", DayOfWeek::Tuesday}, {"WE", DayOfWeek::Wednesday},
        {"TH", DayOfWeek::Thursday}, {"FR", DayOfWeek::Friday},  {"SA", DayOfWeek::Saturday},
        {"SU", DayOfWeek::Sunday}};
    for (const auto& [name, day] : Days)
        if (token == name) return day;
    throw ScheduleFormatError("Invalid BYDAY token: " + std::string(token));
}

RRule RRule::Parse(std::string_view text) {
    if (text.empty()) throw std::invalid_argument("RRULE missing.");
    RRule rule;
    for (const std::string& part : Strings::Split(text, ';', Strings::EmptyPieces::Drop)) {
        const std::vector<std::string> pair = Strings::Split(part, '=');
        // Parts that are not one key and one value are skipped, as are unknown keys such as COUNT
        // or UNTIL, so neither ends a recurrence.
        if (pair.size() != 2) continue;
        const std::string key = Strings::ToUpper(Strings::Trim(pair[0]));
        const std::string value = Strings::ToUpper(Strings::Trim(pair[1]));
        if (key == "FREQ") {
            if (value == "DAILY")
                rule.Freq = Frequency::Daily;
            else if (value == "WEEKLY")
                rule.Freq = Frequency::Weekly;
            else if (value == "MONTHLY")
                rule.Freq = Frequency::Monthly;
            else
                throw std::logic_error("Only DAILY, WEEKLY, and MONTHLY are supported.");
        } else if (key == "INTERVAL") {
            int interval = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), interval);
            // Anything but a whole positive number leaves the interval as it was.
            if (error == std::errc() && end == value.data() + value.size() && interval > 0) rule.Interval = interval;
        } else if (key == "BYDAY") {
            std::vector<DayOfWeek> days;
            for (const std::string& token : Strings::Split(value, ','))
                days.push_back(ParseDay(token));
            rule.ByDay = std::move(days);
        } else if (key == "BYWEEKNO") {
            std::vector<int> weeks;
            for (const std::string& piece : Strings::Split(value, ','))
                weeks.push_back(ParseWeekNumber(piece));
            rule.ByWeekNo = std::move(weeks);
        }
    }
    return rule;
}

LiveWindow::LiveWindow(DateTime start, DateTime end) : StartUtc(start), EndUtc(end) {
    // Guarantees that each constructed window has a positive length; blackouts are built through
    // here too.
    if (end <= start) throw std::invalid_argument("Window end must be after start.");
}

} // namespace Vostrelin
