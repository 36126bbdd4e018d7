/*
 * Walks a pattern from left to right, copying plain text, halving doubled braces and replacing
 * placeholders with the text of their arguments.
 */
#include "engine/core/Format.h"

#include "engine/core/Strings.h"

namespace Engine {
namespace {

/// `placeholder` is what stands between the braces: "0", "1:F2" or, padded to a width, "2,-8:F2".
std::optional<std::string> Fill(std::string_view placeholder, std::initializer_list<FormatArgument> arguments) {
    const std::string_view head = placeholder.substr(0, placeholder.find(':'));
    // Without a colon, head.size() + 1 lies past the end and `substr` would throw; the minimum
    // gives an empty format instead.
    const std::string_view format = placeholder.substr(std::min(head.size() + 1, placeholder.size()));
    const size_t comma = head.find(',');
    const auto index = Strings::ParseInt(head.substr(0, comma));
    if (!index || *index < 0 || *index >= std::ssize(arguments)) return std::nullopt;

    const std::string text = arguments.begin()[*index].ToString(format);
    const int width = comma == std::string_view::npos ? 0 : Strings::ParseInt(head.substr(comma + 1)).value_or(0);
    if (width == 0) return text;
    // A width of 8 pads on the left and -8 on the right. Widening before the negation matters
    // because the lowest int has no positive counterpart.
    return width > 0 ? fmt::format("{:>{}}", text, width) : fmt::format("{:<{}}", text, -int64_t{width});
}

} // namespace

std::string FormatArguments(std::string_view pattern, std::initializer_list<FormatArgument> arguments) {
    std::string text;
    while (!pattern.empty()) {
        const size_t close = pattern.starts_with('{') ? pattern.find('}') : std::string_view::npos;
        // Doubled braces go first, so "{{0}}" becomes "{0}" and is not filled.
        if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
            text += pattern[0];
            pattern.remove_prefix(2);
        } else if (const auto filled =
                       close == std::string_view::npos ? std::nullopt : Fill(pattern.substr(1, close - 1), arguments)) {
            text += *filled;
            pattern.remove_prefix(close + 1);
        } else {
            // For an unfilled "{9}" only the brace is copied here; later rounds copy the rest.
            text += pattern[0];
            pattern.remove_prefix(1);
        }
    }
    return text;
}

} // namespace Engine
