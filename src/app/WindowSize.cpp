/*
 * Reads a window's size from text with std::from_chars, which needs no terminator and reports a
 * number too large for an int as an error.
 */
#include "app/WindowSize.h"

#include <algorithm>
#include <charconv>

namespace App {

std::optional<Engine::Vector2Int> ReadWindowSize(std::string_view text) {
    int width = 0, height = 0;
    const char* const end = text.data() + text.size();
    const auto [widthEnd, widthError] = std::from_chars(text.data(), end, width);
    if (widthError != std::errc{} || widthEnd == end || (*widthEnd != 'x' && *widthEnd != 'X')) return std::nullopt;
    const auto [heightEnd, heightError] = std::from_chars(widthEnd + 1, end, height);
    if (heightError != std::errc{} || heightEnd != end) return std::nullopt;
    // from_chars also reads a minus sign, so "-540x960" gets this far and is turned away by the
    // lower bound.
    if (std::min(width, height) < LeastWindowSide || std::max(width, height) > MostWindowSide) return std::nullopt;
    return Engine::Vector2Int(width, height);
}

} // namespace App
