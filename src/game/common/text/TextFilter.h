#pragma once

#include "game/common/Game.h"

#include <map>

namespace Vostrelin {

/// Word lists that blank out offensive parts of a text. Case, look-alike characters, stretched letters ("baaad")
/// and separators ("b_a_d") do not hide a word. The lists are lower-case ASCII.
struct TextFilter {
    std::vector<std::string> anywhere;
    /// Short words that are also parts of innocent ones. A capital after a small letter starts a new word.
    std::vector<std::string> wholeWords;
    /// Innocent words that contain a listed one.
    std::vector<std::string> allowed;
    /// For a letter, the other characters that pass for it.
    std::map<std::string, std::string> lookAlikes;

    /// The text with every disallowed part replaced by asterisks.
    std::string Apply(std::string_view text) const;
    void Describe(Fields& f);

private:
    bool ReadsAs(char character, char letter) const;
    /// The end of `word` if it starts at `start`.
    std::optional<std::size_t> Match(std::string_view text, std::size_t start, std::string_view word,
                                     bool acrossSeparators) const;
};

} // namespace Vostrelin
