/*
 * Turns a TimeSpan into text and back, and uses that same text as its JSON form. The sign is
 * handled apart from the size in both directions: parsing takes it off first and applies it last,
 * and formatting works on the absolute value.
 */
#include "engine/core/TimeSpan.h"

#include "engine/core/Strings.h"
#include "engine/core/TimePicture.h"
#include "engine/json/Fields.h"

namespace Engine {

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    // Keeps out the spaces and inner signs that ParseInt would accept, so the parts below cannot
    // be negative.
    if (text.find_first_not_of("0123456789.:") != std::string_view::npos) return std::nullopt;

    const auto clock = Strings::Split(text, ':');
    if (clock.size() != 2 && clock.size() != 3) return std::nullopt;
    const auto daysAndHours = Strings::Split(clock[0], '.');
    const auto secondsAndFraction = Strings::Split(clock.size() == 3 ? clock[2] : "0", '.');
    if (daysAndHours.size() > 2 || secondsAndFraction.size() > 2) return std::nullopt;

    const auto days = daysAndHours.size() == 2 ? Strings::ParseInt(daysAndHours[0]) : 0;
    const auto hours = Strings::ParseInt(daysAndHours.back());
    const auto minutes = Strings::ParseInt(clock[1]);
    const auto seconds = Strings::ParseInt(secondsAndFraction[0]);
    if (!days || !hours || !minutes || !seconds || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;

    TimeSpan span = FromDays(*days) + FromHours(*hours) + FromMinutes(*minutes) + FromSeconds(*seconds);
    // Added as ticks because the From functions round to milliseconds, which would lose the last
    // four decimals.
    if (secondsAndFraction.size() == 2) span += TimeSpan(TimePicture::FractionTicks(secondsAndFraction[1]));
    return negative ? -span : span;
}

std::string TimeSpan::ToString(std::string_view format) const {
    if (format.empty()) {
        // The picture itself carries the minus, since the second call drops the sign: minus 36
        // hours uses "-d.hh:mm:ss" and gives "-1.12:00:00".
        return ToString(fmt::format("{}{}hh:mm:ss{}", _ticks < 0 ? "-" : "", Days() != 0 ? "d." : "",
                                    _ticks % TicksPerSecond != 0 ? ".fffffff" : ""));
    }
    const TimeSpan span = Abs();
    std::string text;
    for (const auto [letter, width] : TimePicture::Tokenize(format, "dhmsf")) {
        // Width 0 marks a literal, so a quoted 'd' must not reach the case for days.
        switch (width == 0 ? '\0' : letter) {
        case 'd': text += fmt::format("{:0{}}", span.Days(), width); break;
        case 'h': text += fmt::format("{:0{}}", span.Hours(), width); break;
        case 'm': text += fmt::format("{:0{}}", span.Minutes(), width); break;
        case 's': text += fmt::format("{:0{}}", span.Seconds(), width); break;
        case 'f': text += TimePicture::FractionDigits(span._ticks, width); break;
        default: text += letter;
        }
    }
    return text;
}

void TimeSpan::Read(const Reader& reader) {
    const auto span = TryParse(reader.AsString());
    // Fail throws, so a bad text leaves the old value in place.
    if (!span) reader.Fail("expected a length of time such as \"1.02:30:00\"");
    *this = *span;
}

void TimeSpan::Write(Writer& writer) const {
    writer.SetString(ToString());
}

} // namespace Engine
