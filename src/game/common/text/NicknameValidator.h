#pragma once

#include "engine/json/Fields.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vostrelin {

/// A word list that marks what may not be in a name. Letters are compared without case, and digits that stand in for
/// letters ("p0rk") count as those letters.
struct NicknameFilter {
    std::vector<std::string> words;

    /// The text with every listed word in it replaced by asterisks.
    std::string Filter(std::string_view text) const;
    void Describe(Engine::Fields& f) { f("words", words); }
};

/// Whether a nickname that the player typed may be used.
namespace NicknameValidator {

inline constexpr char FilterResource[] = "config/NicknameFilter";

/// Loaded on first use. Missing, it is reported once and not looked for again.
const NicknameFilter* Filter();

/// Not blank, and left unchanged by the filter; without a filter, any name that is not blank.
bool IsAllowed(std::string_view nickname);

} // namespace NicknameValidator
} // namespace Vostrelin
