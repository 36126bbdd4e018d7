/*
 * Splits date and time pictures into fields and literal characters, and converts between ticks and
 * the decimals of a second.
 */
#include "engine/core/TimePicture.h"

#include "engine/core/TimeSpan.h"

#include <fmt/format.h>

namespace Engine::TimePicture {

constexpr size_t TickDecimals = 7;

std::vector<Token> Tokenize(std::string_view picture, std::string_view fieldLetters) {
    std::vector<Token> tokens;
    bool quoted = false;
    for (size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        // Quotes only switch the mode and yield no token. The width test further down keeps a
        // literal from growing into a field: "'h'h" gives h with width 0, then h with width 1.
        if (c == '\'')
            quoted = !quoted;
        else if (c == '\\' && i + 1 < picture.size())
            tokens.push_back({picture[++i], 0});
        else if (quoted || fieldLetters.find(c) == std::string_view::npos)
            tokens.push_back({c, 0});
        else if (!tokens.empty() && tokens.back().letter == c && tokens.back().width > 0)
            ++tokens.back().width;
        else
            tokens.push_back({c, 1});
    }
    return tokens;
}

std::string FractionDigits(int64_t ticks, int width) {
    return fmt::format("{:0{}}", ticks % TimeSpan::TicksPerSecond, TickDecimals).substr(0, static_cast<size_t>(width));
}

int64_t FractionTicks(std::string digits) {
    // Padding goes on the right: "5" becomes 5000000 ticks, half a second. Digits past the seventh
    // are cut.
    digits.resize(TickDecimals, '0');
    return std::stoll(digits);
}

} // namespace Engine::TimePicture
