#pragma once

#include "engine/core/Color.h"

/// The interface's plain colours. Its gradients are styles: see content/ui/styles.json.
namespace Engine::Palette {

inline constexpr Color Ink = Color::FromRgb(0x2b2140);
inline constexpr Color Paper = Color::FromRgb(0xfff4dc);
inline constexpr Color Inset = Color::FromRgb(0xf0e0bd);
inline constexpr Color Disabled = Color::FromRgb(0xa9a3b8);
inline constexpr Color Gold = Color::FromRgb(0xffd84a);

} // namespace Engine::Palette
