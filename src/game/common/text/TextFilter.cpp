/*
 * Masks listed words in a text while sparing the innocent words that contain them. `Apply` tries
 * the lists at each position of the text; `Match` reads one word from there, letter by letter
 * through `ReadsAs`, and returns where it ends. Matching reads the unchanged input and masking
 * writes to a copy of equal length, so positions agree and one mask cannot hide another word.
 */
#include "game/common/text/TextFilter.h"

#include <cctype>

namespace Vostrelin {
namespace {

bool IsWordBoundary(std::string_view text, std::size_t at) {
    if (at == 0 || at == text.size()) return true;
    // The character functions are undefined for negative values, which a plain char may have for
    // bytes above 127.
    const auto before = static_cast<unsigned char>(text[at - 1]);
    const auto after = static_cast<unsigned char>(text[at]);
    return !std::isalpha(before) || !std::isalpha(after) || (std::islower(before) && std::isupper(after));
}

bool IsSeparator(char character) {
    return std::string_view("_-. *").find(character) != std::string_view::npos;
}

} // namespace

void TextFilter::Describe(Fields& f) {
    f("anywhere", anywhere);
    f("wholeWords", wholeWords);
    f("allowed", allowed);
    f("lookAlikes", lookAlikes);
}

bool TextFilter::ReadsAs(char character, char letter) const {
    // Only the text's character is lowered, so a capital in a word list would match nothing here.
    if (std::tolower(static_cast<unsigned char>(character)) == letter) return true;
    const auto others = lookAlikes.find(std::string(1, letter));
    return others != lookAlikes.end() && others->second.find(character) != std::string::npos;
}

std::optional<std::size_t> TextFilter::Match(std::string_view text, std::size_t start, std::string_view word,
                                             bool acrossSeparators) const {
    std::size_t at = start;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Separators are skipped only after the first letter, so a match, and its mask, starts on
        // a letter.
        while (acrossSeparators && i > 0 && at < text.size() && IsSeparator(text[at]))
            ++at;
        if (at == text.size() || !ReadsAs(text[at++], word[i])) return std::nullopt;
        const auto stretches = [&](char next) {
            // A repeat is swallowed unless the word's next letter needs it. For "book" in "boook"
            // the first o leaves the second for the next letter, which then swallows the third.
            return ReadsAs(next, word[i]) && (i + 1 == word.size() || !ReadsAs(next, word[i + 1]));
        };
        while (at < text.size() && stretches(text[at]))
            ++at;
    }
    return at;
}

std::string TextFilter::Apply(std::string_view text) const {
    std::string filtered(text);
    // The furthest end of an allowed word found so far. With "class" allowed and "lass" listed,
    // "class" sets this to 5; "lass" also ends at 5, not beyond, and stays.
    std::size_t innocentUntil = 0;
    for (std::size_t start = 0; start < text.size(); ++start) {
        const auto blank = [&](std::size_t end) {
            if (end > innocentUntil) filtered.replace(start, end - start, end - start, '*');
        };
        const bool startsWord = IsWordBoundary(text, start);
        for (const std::string& word : allowed) {
            innocentUntil = std::max(innocentUntil, Match(text, start, word, false).value_or(0));
        }
        for (const std::string& word : anywhere) {
            // Separators may be skipped only from the start of a word; otherwise the end of "club
            // ad" would read as "bad".
            if (const auto end = Match(text, start, word, startsWord)) blank(*end);
        }
        for (const std::string& word : wholeWords) {
            const auto end = startsWord ? Match(text, start, word, true) : std::nullopt;
            if (end && IsWordBoundary(text, *end)) blank(*end);
        }
    }
    return filtered;
}

} // namespace Vostrelin
