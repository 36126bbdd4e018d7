/*
 * Takes a line apart at its spaces into number groups and words, which the accessors then remove
 * one by one. Groups and words sit in separate lists, so their order matters only among their own
 * kind. A flag is a bare word too, so callers must ask for flags before they take optional words.
 * Finish comes last and throws if anything is left.
 */
#include "engine/content/RecipeLine.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Engine {
namespace {

template <class T>
T TakeAt(std::vector<T>& items, typename std::vector<T>::iterator at) {
    // Moved out first, since the erase destroys or overwrites the element.
    T item = std::move(*at);
    items.erase(at);
    return item;
}

float Single(const RecipeLine::Numbers& numbers, std::string_view what) {
    if (numbers.size() != 1) throw std::invalid_argument(fmt::format("{} must be one number", what));
    return numbers[0];
}

} // namespace

std::vector<std::string_view> SplitRecipe(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t start = 0; start < text.size();) {
        // Without a further separator the piece runs to the end and the loop stops. "a,,b" gives
        // "a" and "b". The pieces point into the text, which must outlive them.
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

RecipeLine::RecipeLine(std::string_view text) {
    for (const std::string_view token : SplitRecipe(text, ' ')) {
        // The first character decides: "-1,2" is a group, while "rot=0,45,0" stays a word until
        // its option is read. "-x" counts as numbers and throws.
        if (token.find_first_of("-.0123456789") == 0)
            _groups.push_back(ParseNumbers(token));
        else
            _words.emplace_back(token);
    }
}

RecipeLine::Numbers RecipeLine::ParseNumbers(std::string_view text) {
    Numbers numbers;
    for (const std::string_view piece : SplitRecipe(text, ',')) {
        float value = 0;
        const char* end = piece.data() + piece.size();
        const auto result = std::from_chars(piece.data(), end, value);
        // Parsing stops at the first foreign character, so "2x" yields 2 but is rejected because
        // its end was not reached. Infinity and NaN are refused too.
        if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
            throw std::invalid_argument(fmt::format("'{}' is not a number", piece));
        numbers.push_back(value);
    }
    // Reached for an empty text or one of commas alone, as in "rot=".
    if (numbers.empty()) throw std::invalid_argument("a number is missing");
    return numbers;
}

std::optional<std::string> RecipeLine::OptionalWord() {
    // Words with '=' are options and are passed over, so they may stand anywhere in the line.
    const auto found = std::ranges::find_if(_words, [](const auto& word) { return word.find('=') == word.npos; });
    if (found == _words.end()) return std::nullopt;
    return TakeAt(_words, found);
}

std::string RecipeLine::Word(std::string_view what) {
    if (auto word = OptionalWord()) return *word;
    throw std::invalid_argument(fmt::format("{} is missing", what));
}

RecipeLine::Numbers RecipeLine::Group(std::string_view what) {
    if (_groups.empty()) throw std::invalid_argument(fmt::format("{} is missing", what));
    return TakeAt(_groups, _groups.begin());
}

float RecipeLine::Number(std::string_view what) {
    return Single(Group(what), what);
}

bool RecipeLine::Flag(std::string_view name) {
    // Removes every copy, so a repeated flag does not trip Finish.
    return std::erase(_words, name) > 0;
}

std::optional<std::string> RecipeLine::Option(std::string_view key) {
    // The '=' belongs to the prefix, so "rot" does not match "rotate=5".
    return Prefixed(fmt::format("{}=", key));
}

std::optional<std::string> RecipeLine::Prefixed(std::string_view prefix) {
    const auto found = std::ranges::find_if(_words, [&](const auto& word) { return word.starts_with(prefix); });
    if (found == _words.end()) return std::nullopt;
    // An option without a value gives an empty string, which differs from one that is absent.
    return TakeAt(_words, found).substr(prefix.size());
}

std::optional<RecipeLine::Numbers> RecipeLine::NumbersOption(std::string_view key) {
    if (const auto text = Option(key)) return ParseNumbers(*text);
    return std::nullopt;
}

float RecipeLine::NumberOption(std::string_view key, float fallback) {
    const auto numbers = NumbersOption(key);
    // The fallback is for an absent option only; "size=1,2" throws.
    return numbers ? Single(*numbers, key) : fallback;
}

void RecipeLine::Finish() const {
    if (!_words.empty()) throw std::invalid_argument(fmt::format("unexpected '{}'", _words.front()));
    if (!_groups.empty()) throw std::invalid_argument("too many numbers");
}

} // namespace Engine
