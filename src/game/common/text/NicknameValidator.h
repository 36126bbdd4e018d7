#pragma once

#include <string_view>

namespace Vostrelin {

struct TextFilter;

/// Decides whether a nickname that the player typed may be used.
namespace NicknameValidator {

inline constexpr std::string_view FilterResource = "NicknameFilter";

/// Loaded on first use; null, with one error in the log, when the content lacks it.
const TextFilter* Filter();
bool IsAllowed(std::string_view nickname);

} // namespace NicknameValidator
} // namespace Vostrelin
