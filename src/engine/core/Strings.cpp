/*
 * Handles UTF-8 text mostly by decoding it to code points, working on those and encoding the
 * result, so malformed bytes come back as U+FFFD from whatever takes that route. Split, Join and
 * Replace work on the bytes as they are. Comparisons that ignore case bring both sides to upper
 * case first, and the number parsers share one template that trims before it reads.
 */
#include "engine/core/Strings.h"

#include <fmt/format.h>
#include <utf8proc.h>

#include <algorithm>
#include <charconv>

namespace Engine::Strings {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

utf8proc_category_t CategoryOf(char32_t codePoint) {
    return utf8proc_category(static_cast<utf8proc_int32_t>(codePoint));
}

// Maps one code point to one, so their number stays the same, though the length in bytes may
// change.
std::string MapCase(std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
    std::u32string codePoints = Decode(text);
    for (char32_t& c : codePoints)
        c = static_cast<char32_t>(map(static_cast<utf8proc_int32_t>(c)));
    return Encode(codePoints);
}

template <class Number>
std::optional<Number> Parse(std::string_view text) {
    std::string digits = Trim(text);
    // from_chars takes a minus but no plus, so one plus is dropped: "+5" reads as 5. "+-5" keeps
    // its plus and is refused, where dropping it would give -5.
    if (digits.starts_with('+') && !digits.starts_with("+-")) digits.erase(0, 1);
    Number value{};
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // Empty or overflowing text sets the error; a leftover such as the "px" of "12px" leaves stop
    // short of the end.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

} // namespace

std::u32string Decode(std::string_view text) {
    std::u32string codePoints;
    codePoints.reserve(text.size());
    while (!text.empty()) {
        utf8proc_int32_t codePoint = 0;
        const auto bytes =
            utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), std::ssize(text), &codePoint);
        codePoints += bytes > 0 ? static_cast<char32_t>(codePoint) : ReplacementCharacter;
        // A malformed byte is stepped over alone, so the loop moves on and finds the next good
        // character: "A", 0xFF, "B" gives A, U+FFFD, B.
        text.remove_prefix(bytes > 0 ? static_cast<size_t>(bytes) : 1);
    }
    return codePoints;
}

std::string Encode(char32_t codePoint) {
    // Surrogates and values above U+10FFFF have no UTF-8 form.
    if (!utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(codePoint))) codePoint = ReplacementCharacter;
    utf8proc_uint8_t bytes[4];
    return {bytes, bytes + utf8proc_encode_char(static_cast<utf8proc_int32_t>(codePoint), bytes)};
}

std::string Encode(std::u32string_view codePoints) {
    std::string text;
    for (char32_t c : codePoints)
        text += Encode(c);
    return text;
}

int Length(std::string_view text) {
    return static_cast<int>(Decode(text).size());
}

std::string Substring(std::string_view text, int start, int count) {
    const std::u32string codePoints = Decode(text);
    // substr throws when it starts past the end. A negative start becomes 0 without shortening the
    // count: "abc" from -1 for 2 gives "ab".
    const auto first = std::min(static_cast<size_t>(std::max(start, 0)), codePoints.size());
    return Encode(codePoints.substr(first, static_cast<size_t>(std::max(count, 0))));
}

namespace {
int Utf16Units(char32_t codePoint) {
    return codePoint > 0xFFFF ? 2 : 1;
}
} // namespace

int Utf16Length(std::string_view text) {
    int units = 0;
    for (const char32_t codePoint : Decode(text))
        units += Utf16Units(codePoint);
    return units;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (char32_t codePoint : Decode(text)) {
        if (Utf16Units(codePoint) == 1) {
            units.push_back(static_cast<char16_t>(codePoint));
            continue;
        }
        // U+1F600 leaves 0xF600: its top bits 0x3D give 0xD83D, its low ten bits 0x200 give
        // 0xDE00.
        codePoint -= 0x10000;
        units.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
    return units;
}

std::string CutUtf16(std::string_view text, int units) {
    std::u32string kept;
    for (const char32_t codePoint : Decode(text)) {
        units -= Utf16Units(codePoint);
        // Stops at the first character that does not fit, even if a later one would: with 2 units,
        // "a", U+1F600, "b" gives "a".
        if (units < 0) break;
        kept.push_back(codePoint);
    }
    return Encode(kept);
}

bool IsWhiteSpace(char32_t codePoint) {
    constexpr char32_t NextLine = 0x85;
    const auto category = CategoryOf(codePoint);
    // Tab to carriage return and U+0085 are control characters by category, so the separator
    // categories alone would miss them.
    return (codePoint >= '\t' && codePoint <= '\r') || codePoint == NextLine ||
           (category >= UTF8PROC_CATEGORY_ZS && category <= UTF8PROC_CATEGORY_ZP);
}

bool IsLetterOrDigit(char32_t codePoint) {
    const auto category = CategoryOf(codePoint);
    return (category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO) || category == UTF8PROC_CATEGORY_ND;
}

bool IsControl(char32_t codePoint) {
    return CategoryOf(codePoint) == UTF8PROC_CATEGORY_CC;
}

bool IsFormat(char32_t codePoint) {
    return CategoryOf(codePoint) == UTF8PROC_CATEGORY_CF;
}

bool IsWordCharacter(char32_t codePoint) {
    const auto category = CategoryOf(codePoint);
    return IsLetterOrDigit(codePoint) || category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_PC;
}

bool IsBlank(std::string_view text) {
    return std::ranges::all_of(Decode(text), IsWhiteSpace);
}

std::string Trim(std::string_view text) {
    const std::u32string codePoints = Decode(text);
    std::u32string_view rest = codePoints;
    while (!rest.empty() && IsWhiteSpace(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && IsWhiteSpace(rest.back()))
        rest.remove_suffix(1);
    return Encode(rest);
}

std::string ToUpper(std::string_view text) {
    return MapCase(text, utf8proc_toupper);
}
std::string ToLower(std::string_view text) {
    return MapCase(text, utf8proc_tolower);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Upper case also joins letters with two lower forms: both Greek small sigmas become the same
    // capital.
    return ToUpper(a) == ToUpper(b);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return ToUpper(text).starts_with(ToUpper(prefix));
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    return ToUpper(text).ends_with(ToUpper(suffix));
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    // A byte search is enough: both sides are valid UTF-8 by now, so a match cannot begin inside a
    // character.
    return ToUpper(text).find(ToUpper(part)) != std::string::npos;
}

std::vector<std::string> Split(std::string_view text, char separator, EmptyPieces empty) {
    std::vector<std::string> pieces;
    // Start may equal the size, which yields the empty piece after a final separator: "a,b," gives
    // "a", "b" and "". Empty text gives one empty piece, or none with Drop.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start || empty == EmptyPieces::Keep) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    return fmt::format("{}", fmt::join(pieces, separator));
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match at 0 forever, so the text is then returned unchanged. Inserted
    // text is not searched again: "aaa" with "aa" to "b" gives "ba".
    for (size_t at; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::string WrapLines(std::string_view text, int columns) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : Split(text, '\n')) {
        std::string line;
        for (const std::string& word : Split(paragraph, ' ', EmptyPieces::Drop)) {
            // The 1 is the joining space: at 10 columns, "hello" and "world" need 11 and are
            // parted. The check for an empty line keeps an overlong word from leaving a blank line
            // before it.
            if (!line.empty() && Length(line) + 1 + Length(word) > columns) {
                lines.push_back(std::move(line));
                line.clear();
            }
            line.append(line.empty() ? "" : " ").append(word);
        }
        // Pushed even when empty, which keeps blank lines.
        lines.push_back(std::move(line));
    }
    return Join(lines, "\n");
}

std::optional<int> ParseInt(std::string_view text) {
    return Parse<int>(text);
}
std::optional<int64_t> ParseLong(std::string_view text) {
    return Parse<int64_t>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    return Parse<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return Parse<double>(text);
}

} // namespace Engine::Strings
