/*
 * Decides whether a typed nickname may be used by masking the listed words and looking for a
 * difference. `IsAllowed` trims the name, fetches the shared word list, which is loaded on the
 * first call, and compares the filtered name with the trimmed one. `Filter` searches in a folded
 * copy of the text but writes the asterisks into the original.
 */
#include "game/common/text/NicknameValidator.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/json/Fields.h"

namespace Vostrelin {

using namespace Engine;

namespace {

char32_t Folded(char32_t c) {
    switch (c) {
    case '0': return 'o';
    case '1': return 'i';
    case '3': return 'e';
    case '4': return 'a';
    case '5': return 's';
    case '7': return 't';
    default: return c;
    }
}

std::u32string Fold(std::string_view text) {
    // List words and text are folded alike, so a listed "p0rk" and a typed "PORK" both become
    // "pork".
    std::u32string folded = Strings::Decode(Strings::ToLower(text));
    for (char32_t& c : folded)
        c = Folded(c);
    return folded;
}

} // namespace

std::string NicknameFilter::Filter(std::string_view text) const {
    std::u32string original = Strings::Decode(text);
    const std::u32string folded = Fold(text);
    for (const std::string& word : words) {
        const std::u32string needle = Fold(Strings::Trim(word));
        // A position found in the folded text is used in the original, so the two must have equal
        // lengths. A blank list entry would match everywhere and is passed over.
        if (needle.empty() || folded.size() != original.size()) continue;
        // The search goes on one character further, not after the match, so overlapping hits are
        // masked too: "aa" covers all of "aaa".
        for (size_t at = folded.find(needle); at != std::u32string::npos; at = folded.find(needle, at + 1))
            std::fill_n(original.begin() + static_cast<std::ptrdiff_t>(at), needle.size(), U'*');
    }
    return Strings::Encode(original);
}

namespace NicknameValidator {

namespace {

std::shared_ptr<const NicknameFilter> _filter;
bool _filterLoaded = false;

} // namespace

const NicknameFilter* Filter() {
    // The flag is set before the lookup, so a missing file is not looked for, or logged, a second
    // time.
    if (!std::exchange(_filterLoaded, true)) {
        if (Content::Exists(FilterResource))
            _filter = Content::Load<NicknameFilter>(FilterResource);
        else
            Log::Error("[Nickname] Resources/NicknameFilter is missing: nicknames are not checked for swearing");
    }
    return _filter.get();
}

bool IsAllowed(std::string_view nickname) {
    const std::string trimmed = Strings::Trim(nickname);
    if (trimmed.empty()) return false;
    const NicknameFilter* filter = Filter();
    return !filter || filter->Filter(trimmed) == trimmed;
}

} // namespace NicknameValidator
} // namespace Vostrelin
