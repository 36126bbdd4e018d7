#pragma once

#include "engine/core/Geometry.h"
#include "engine/ui/Alignment.h"

#include <vector>

namespace Engine {

class Fonts;
struct RichText;

/// Where one character of a text stands, in the label's own space.
struct PlacedCharacter {
    char32_t code = 0;
    Vector2 origin{0}; ///< On the baseline.
    Vector2 min{0};    ///< The corners of its ink, outline not counted.
    Vector2 max{0};
    float advance = 0;
    float size = 0;
    int line = 0;
    bool isSprite = false;
    bool visible = false; ///< False for blanks and line breaks.
};

struct TextLine {
    int first = 0;
    int count = 0;
    float width = 0;
    float ascent = 0;
    float descent = 0;
};

struct TextSettings {
    float size = 44;
    bool wrap = false;
    Alignment alignment = Alignment::Center;
    float lineSpacing = 1;
    float letterSpacing = 0; ///< In ems.
};

/// A text broken into lines and placed in a box. `characters` runs parallel to the rich text's.
/// A box without width or height sets no limit that way.
struct TextLayout {
    std::vector<PlacedCharacter> characters;
    std::vector<TextLine> lines;
    Vector2 size{0};
    float fontSize = 0;
    bool brokeWord = false; ///< A word was wider than the box and had to be split.

    static TextLayout Make(const RichText& text, const TextSettings& settings, const Rect& box, Fonts& fonts);
    /// As `Make`, at the largest size from `minSize` to `settings.size` at which the text fits the box.
    static TextLayout MakeFitted(const RichText& text, TextSettings settings, float minSize, const Rect& box,
                                 Fonts& fonts);
};

} // namespace Engine
