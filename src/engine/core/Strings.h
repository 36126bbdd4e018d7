#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Helpers for UTF-8 text. Lengths and positions count code points; a malformed byte reads as U+FFFD.
namespace Engine::Strings {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);
std::string Encode(char32_t codePoint);

int Length(std::string_view text);
/// At most `count` code points from `start` on; a range beyond the end is cut short.
std::string Substring(std::string_view text, int start, int count = INT32_MAX);
/// In UTF-16 units, the measure of the platforms' text fields: a character beyond U+FFFF counts two.
int Utf16Length(std::string_view text);
std::u16string ToUtf16(std::string_view text);
/// The longest start of the text that fits `units` UTF-16 units. A character that would not fit whole is left out,
/// so a surrogate pair is never split.
std::string CutUtf16(std::string_view text, int units);

bool IsWhiteSpace(char32_t codePoint);
bool IsLetterOrDigit(char32_t codePoint);
bool IsControl(char32_t codePoint);
/// An invisible mark, such as a zero-width space.
bool IsFormat(char32_t codePoint);
/// A letter, a digit, an accent, or a connector such as the underscore.
bool IsWordCharacter(char32_t codePoint);

/// Empty, or nothing but white space.
bool IsBlank(std::string_view text);
std::string Trim(std::string_view text);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);

enum class EmptyPieces { Keep, Drop };
std::vector<std::string> Split(std::string_view text, char separator, EmptyPieces empty = EmptyPieces::Keep);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
/// Replaces every occurrence.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
/// Breaks each line at spaces so that no line is longer than `columns` code points; a word longer than that keeps a
/// line of its own. The text's own line breaks stay.
std::string WrapLines(std::string_view text, int columns);

/// The whole text, apart from surrounding white space, must be the number, and the number must fit.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

} // namespace Engine::Strings
