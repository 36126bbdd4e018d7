#pragma once

#include "engine/core/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A length given partly in font sizes and partly in canvas units, so that it survives auto-sizing.
struct TextLength {
    float ems = 0;
    float units = 0;

    float At(float fontSize) const { return ems * fontSize + units; }
};

/// One character, or one inline sprite, with the effect of the tags around it.
struct RichCharacter {
    char32_t code = 0;
    std::string sprite; ///< An index into the label's sheet ("0") or a sprite's name; empty for a letter.
    std::optional<Color> color;
    float alpha = 1;
    TextLength size{.ems = 1};
    TextLength raise;
    bool bold = false;
    int link = -1; ///< Index into `RichText::links`.
};

/// A text with its tags resolved: color, size, alpha, b, br, voffset, sprite, link and noparse.
/// Anything else between angle brackets is ordinary text.
struct RichText {
    std::vector<RichCharacter> characters;
    std::vector<std::string> links;

    static RichText Parse(std::string_view markup);
    static RichText Plain(std::string_view text);
};

} // namespace Engine
