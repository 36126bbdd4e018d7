/*
 * Places the characters of a rich text in a box, in ems turned to canvas units with y upward.
 * `Make` measures each character, cuts the list into lines, adds up the total size and only then
 * lets `PlaceLines` set positions, since alignment depends on that total. `MakeFitted` repeats
 * `Make` at different font sizes and asks `Fits` about each result. The order of characters never
 * changes, so indices agree with those of the rich text.
 */
#include "engine/ui/text/TextLayout.h"

#include "engine/ui/text/Fonts.h"
#include "engine/ui/text/RichText.h"

#include <algorithm>
#include <span>

namespace Engine {
namespace {

/// The box of an inline sprite or emoji, centred on the height of a capital letter.
constexpr Glyph SpriteGlyph{.face = FontFace::Emoji, .advance = 1.14f, .min = {0.04f, -0.19f}, .max = {1.1f, 0.87f}};
// Slack for rounding, so that text exactly as wide as its box neither wraps nor shrinks.
constexpr float Tolerance = 0.01f;

// The characters after which a line may break, and which do not count toward its width at the end.
bool IsBlank(char32_t code) {
    return code == U' ' || code == U'\n' || code == U'\t';
}

PlacedCharacter Measure(const RichCharacter& source, const TextSettings& settings, Fonts& fonts) {
    // A no-break space is invisible and measured as a space, but is not in `IsBlank`, so no line
    // breaks at it.
    const bool blank = IsBlank(source.code) || source.code == U'\u00A0';
    const Glyph& letter = source.sprite.empty() ? fonts.Find(blank ? U' ' : source.code) : SpriteGlyph;
    const bool isSprite = letter.face == FontFace::Emoji;
    const Glyph& glyph = isSprite ? SpriteGlyph : letter;
    // A relative size can fall below zero, as "-60" does at size 44; such text gets no size rather
    // than a mirrored one.
    const float size = std::max(source.size.At(settings.size), 0.0f);
    // The raise is counted in the label's font size, not in the character's own.
    const Vector2 raise(0, source.raise.At(settings.size));
    return {.code = source.code,
            .origin = raise,
            .min = glyph.min * size + raise,
            .max = glyph.max * size + raise,
            .advance = source.code == U'\n' ? 0 : (glyph.advance + settings.letterSpacing) * size,
            .size = size,
            .isSprite = isSprite,
            .visible = !blank};
}

/// The index after the last character of the line that starts at `first`.
int FindLineEnd(TextLayout& layout, int first, float width) {
    float pen = 0;
    int afterBlank = first;
    for (int i = first; i < std::ssize(layout.characters); ++i) {
        const PlacedCharacter& character = layout.characters[i];
        pen += character.advance;
        if (character.code == U'\n') {
            return i + 1;
        }
        if (IsBlank(character.code)) {
            afterBlank = i + 1;
        } else if (pen > width + Tolerance && i > first) {
            // Blanks may hang over the edge; only a visible character forces a break. With
            // advances of 10 and a width of 35, "ab cd" overflows at "c" and breaks after the
            // blank. Without a blank in the line the word itself is split before this character.
            // `i > first` leaves at least one character on each line, so the loop in `Make` always
            // advances.
            layout.brokeWord |= afterBlank == first;
            return afterBlank == first ? i : afterBlank;
        }
    }
    return static_cast<int>(layout.characters.size());
}

TextLine MeasureLine(const TextLayout& layout, int first, int end) {
    TextLine line{.first = first, .count = end - first};
    float pen = 0;
    for (const PlacedCharacter& character : std::span(layout.characters).subspan(first, line.count)) {
        pen += character.advance;
        // Blanks move the pen but not the width, so those at the end of a line do not push centred
        // or right-aligned text aside.
        line.width = IsBlank(character.code) ? line.width : pen;
        // Blanks and line breaks count for the height, so an empty line is as tall as its font
        // size asks.
        line.ascent = std::max(line.ascent, Fonts::Ascent * character.size);
        line.descent = std::max(line.descent, Fonts::Descent * character.size);
    }
    return line;
}

void PlaceLines(TextLayout& layout, const TextSettings& settings, const Rect& box) {
    const Vector2 align = FractionFromTopLeft(settings.alignment);
    // For a box 100 high, text 40 high and a fraction of 0.5, the top is 70 above the box's lower
    // edge.
    float top = box.y + box.height - (box.height - layout.size.y) * align.y;
    int number = 0;
    for (const TextLine& line : layout.lines) {
        Vector2 pen(box.x + (box.width - line.width) * align.x, top - line.ascent);
        for (PlacedCharacter& character : std::span(layout.characters).subspan(line.first, line.count)) {
            // Adds to the raise already stored by `Measure`, so this may run only once on a
            // layout.
            character.origin += pen;
            character.min += pen;
            character.max += pen;
            character.line = number;
            pen.x += character.advance;
        }
        top -= (line.ascent + line.descent) * settings.lineSpacing;
        ++number;
    }
}

bool Fits(const TextLayout& layout, const Rect& box) {
    // One line may stand a little taller than its box: the room for accents and tails is mostly empty.
    const float height =
        layout.lines.size() == 1 ? layout.size.y / (Fonts::Ascent + Fonts::Descent) * 0.9f : layout.size.y;
    const auto within = [](float size, float room) { return room <= 0 || size <= room + Tolerance; };
    return !layout.brokeWord && within(layout.size.x, box.width) && within(height, box.height);
}

} // namespace

TextLayout TextLayout::Make(const RichText& text, const TextSettings& settings, const Rect& box, Fonts& fonts) {
    TextLayout layout;
    layout.fontSize = settings.size;
    layout.characters.reserve(text.characters.size());
    for (const RichCharacter& character : text.characters) {
        layout.characters.push_back(Measure(character, settings, fonts));
    }
    // Without a limit only line breaks end a line.
    const float width = settings.wrap && box.width > 0 ? box.width : Infinity;
    for (int first = 0; first < std::ssize(layout.characters);) {
        const int end = FindLineEnd(layout, first, width);
        const TextLine& line = layout.lines.emplace_back(MeasureLine(layout, first, end));
        const bool last = end == std::ssize(layout.characters);
        layout.size.x = std::max(layout.size.x, line.width);
        // Spacing counts between lines, not below the last: two lines of 50 at 1.2 make 60 + 50 =
        // 110.
        layout.size.y += (line.ascent + line.descent) * (last ? 1 : settings.lineSpacing);
        first = end;
    }
    PlaceLines(layout, settings, box);
    return layout;
}

TextLayout TextLayout::MakeFitted(const RichText& text, TextSettings settings, float minSize, const Rect& box,
                                  Fonts& fonts) {
    constexpr float Precision = 0.5f;
    TextLayout layout = Make(text, settings, box, fonts);
    if (Fits(layout, box) || minSize >= settings.size) {
        return layout;
    }
    float low = minSize;
    // Halves the range, with `high` a size that did not fit and `low` either `minSize` or a size
    // that did. From 20 to 44 it takes six tries to come within 0.5.
    for (float high = settings.size; high - low > Precision;) {
        settings.size = (low + high) / 2;
        (Fits(Make(text, settings, box, fonts), box) ? low : high) = settings.size;
    }
    // The last size tried may have failed, so the layout is made again at `low`. If nothing
    // fitted, that is near or at `minSize`, and the text may still overflow.
    settings.size = low;
    return Make(text, settings, box, fonts);
}

} // namespace Engine
