/*
 * Turns a number into text by way of its decimal digits, so that rounding works on what a reader
 * would see and not on binary fractions. Each FormatNumber makes a Decimal, FormatDecimal turns
 * the format into a Layout, and Write rounds the one to fit the other and spells it out. The
 * format is tried as empty, then as a letter with a count, then as a picture with sections. The
 * string views in a Layout can point into the format text, which must outlive it.
 */
#include "engine/core/NumberFormat.h"

#include "engine/core/Strings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr int DoubleDigits = 15;
constexpr int FloatDigits = 7;
constexpr int IntegerDigits = 20;

/// The number 0.`digits` x 10^`point`. The digits have no trailing zeros, so zero has none at all.
struct Decimal {
    bool negative = false;
    std::string digits;
    // 12.5 is "125" with point 2, and 0.05 is "5" with point -1.
    int point = 0;

    bool IsZero() const { return digits.empty(); }
    char DigitAt(int index) const {
        return index >= 0 && index < std::ssize(digits) ? digits[static_cast<size_t>(index)] : '0';
    }

    // Zero loses its sign and point here, so a negative value rounded away prints without a minus.
    void Normalise() {
        digits.erase(digits.find_last_not_of('0') + 1);
        if (IsZero()) *this = {};
    }

    // 1.15 to one decimal keeps 2 digits of "115"; the next digit is 5, so "11" becomes "12". A
    // negative count keeps nothing and reads '0' as the next digit, which gives zero.
    void RoundTo(int decimals) {
        const int kept = point + decimals;
        if (kept >= std::ssize(digits)) return;
        const bool up = DigitAt(kept) >= '5';
        digits.resize(static_cast<size_t>(std::max(kept, 0)));
        if (up) Increment();
        Normalise();
    }

    // Nines that would carry are dropped, as digits past the end read as 0: "199" becomes "2". All
    // nines leave "1" one place higher.
    void Increment() {
        digits.erase(digits.find_last_not_of('9') + 1);
        if (digits.empty()) {
            digits = "1";
            ++point;
        } else {
            ++digits.back();
        }
    }
};

/// What a format asks for, whichever way it was spelled.
struct Layout {
    int minWhole = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
    bool percent = false;
    std::string_view exponent{}; // "e0", "E+00"; empty for plain notation
    std::string_view prefix{};
    std::string_view suffix{};
};

// Scientific notation gives the digits and exponent directly: 12.5 prints as 1.25 with zeros and
// e+01, so the point is 1 + 1 = 2. Limiting the digits turns the 1.1499... stored for 1.15 back
// into 1.15.
Decimal ToDecimal(double value, int significant) {
    const std::string text = fmt::format("{:.{}e}", std::abs(value), significant - 1);
    const size_t e = text.find('e');
    Decimal number{value < 0, text[0] + text.substr(2, e - 2), std::stoi(text.substr(e + 1)) + 1};
    number.Normalise();
    return number;
}

Decimal ToDecimal(bool negative, uint64_t magnitude) {
    Decimal number{negative, std::to_string(magnitude)};
    number.point = static_cast<int>(number.digits.size());
    number.Normalise();
    return number;
}

int Count(std::string_view text, char c) {
    return static_cast<int>(std::ranges::count(text, c));
}

Layout GeneralLayout(const Decimal& number, int significant) {
    constexpr int SmallestPlainPoint = -3; // 0.0001 is written out, 0.00001 is 1E-05
    const bool plain = number.point >= SmallestPlainPoint && number.point <= significant;
    // This leaves room for every significant digit even at the smallest plain value.
    return {.maxDecimals = significant - SmallestPlainPoint, .exponent = plain ? "" : "E+00"};
}

std::optional<Layout> LetterLayout(std::string_view format) {
    const bool bare = format.size() == 1;
    const auto count = bare ? std::optional(2) : Strings::ParseInt(format.substr(1));
    // Anything but a count after the letter makes FormatDecimal read the format as a picture.
    if (!count || *count < 0) return std::nullopt;
    Layout fixed{.minDecimals = *count, .maxDecimals = *count};
    switch (format[0]) {
    case 'D': return Layout{.minWhole = bare ? 1 : *count};
    case 'F': return fixed;
    case 'N': fixed.grouped = true; return fixed;
    case 'P':
        fixed.percent = true;
        fixed.suffix = "%";
        return fixed;
    default: return std::nullopt;
    }
}

Layout PictureLayout(std::string_view picture) {
    const size_t first = std::min(picture.find_first_of("0#"), picture.size());
    const size_t end = std::min(picture.find_first_not_of("0#,.", first), picture.size());
    const std::string_view body = picture.substr(first, end - first);
    const std::string_view whole = body.substr(0, body.find('.'));
    const std::string_view fraction = body.substr(whole.size());

    Layout layout{.minWhole = Count(whole, '0'),
                  .minDecimals = Count(fraction, '0'),
                  .maxDecimals = Count(fraction, '0') + Count(fraction, '#'),
                  .grouped = Count(whole, ',') > 0,
                  .percent = Count(picture, '%') > 0,
                  .prefix = picture.substr(0, first),
                  .suffix = picture.substr(end)};
    // An e counts as an exponent only when zeros follow; in "0em" it stays plain text.
    if (layout.suffix.starts_with('e') || layout.suffix.starts_with('E')) {
        const std::string_view exponent = layout.suffix.substr(0, layout.suffix.find_first_not_of("+-0", 1));
        if (exponent.ends_with('0')) {
            layout.exponent = exponent;
            layout.suffix.remove_prefix(exponent.size());
        }
    }
    return layout;
}

/// Moves the point behind the first digit and returns the exponent's text.
std::string ExtractExponent(Decimal& number, const Layout& layout) {
    int exponent = 0;
    if (!number.IsZero()) {
        // Rounding comes first because it can add a digit: 9.99 at one decimal becomes 10, so the
        // exponent is 1 and not 0.
        number.RoundTo(layout.maxDecimals + 1 - number.point);
        exponent = number.point - 1;
        number.point = 1;
    }
    const char* sign = exponent < 0 ? "-" : Count(layout.exponent, '+') > 0 ? "+" : "";
    return fmt::format("{}{}{:0{}}", layout.exponent[0], sign, std::abs(exponent), Count(layout.exponent, '0'));
}

std::string Write(Decimal number, const Layout& layout) {
    // Zero has no digits and must keep point 0, or it would print as 00%.
    if (layout.percent && !number.IsZero()) number.point += 2;
    const std::string exponent = layout.exponent.empty() ? "" : ExtractExponent(number, layout);
    number.RoundTo(layout.maxDecimals);

    std::string text = number.negative ? "-" : "";
    text += layout.prefix;
    // Places before the first digit read as 0, so 7 with two whole digits gives 07. Commas follow
    // places 4, 7 and so on.
    for (int place = std::max(number.point, layout.minWhole); place > 0; --place) {
        text += number.DigitAt(number.point - place);
        if (layout.grouped && place > 1 && place % 3 == 1) text += ',';
    }
    const int decimals = std::max(layout.minDecimals, static_cast<int>(number.digits.size()) - number.point);
    if (decimals > 0) text += '.';
    for (int i = 0; i < decimals; ++i)
        text += number.DigitAt(number.point + i);
    return text.append(exponent).append(layout.suffix);
}

std::string FormatDecimal(Decimal number, std::string_view format, int significant) {
    if (format.empty()) return Write(number, GeneralLayout(number, significant));
    if (const auto layout = LetterLayout(format)) return Write(number, *layout);

    // "positive;negative;zero": a section of its own spells out the sign itself.
    const auto sections = Strings::Split(format, ';');
    const size_t section = number.IsZero() ? 2 : number.negative ? 1 : 0;
    // Without a section of its own the value uses the first one and keeps its minus.
    if (section >= sections.size()) return Write(number, PictureLayout(sections[0]));
    number.negative = false;
    return Write(number, PictureLayout(sections[section]));
}

std::string FormatReal(double value, std::string_view format, int significant) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return FormatDecimal(ToDecimal(value, significant), format, significant);
}

} // namespace

std::string FormatNumber(double value, std::string_view format) {
    return FormatReal(value, format, DoubleDigits);
}
std::string FormatNumber(float value, std::string_view format) {
    return FormatReal(value, format, FloatDigits);
}

std::string FormatNumber(int64_t value, std::string_view format) {
    const auto bits = static_cast<uint64_t>(value);
    // Negating as unsigned also works for the lowest int64_t, whose magnitude does not fit the
    // signed type.
    return FormatDecimal(ToDecimal(value < 0, value < 0 ? 0 - bits : bits), format, IntegerDigits);
}

std::string FormatNumber(uint64_t value, std::string_view format) {
    return FormatDecimal(ToDecimal(false, value), format, IntegerDigits);
}

} // namespace Engine
