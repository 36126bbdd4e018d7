#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace App {

/// The narrowest and the widest side that the game's window may have.
constexpr int LeastWindowSide = 180, MostWindowSide = 8192;

/// "540x960" as its width and height, each side from `LeastWindowSide` to `MostWindowSide`; nothing for any other
/// text, a number too large for any window among them.
std::optional<Engine::Vector2Int> ReadWindowSize(std::string_view text);

} // namespace App
