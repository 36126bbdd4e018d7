#pragma once

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/ui/sprites/Painting.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

/// Which of the three fonts a character comes from; they are tried in this order.
enum class FontFace { Main, Emoji, Fallback, Missing };

/// A character's measures in ems, from its origin on the baseline, y upward.
struct Glyph {
    FontFace face = FontFace::Missing;
    unsigned index = 0;
    float advance = 0;
    Vector2 min{0};
    Vector2 max{0};
};

/// A glyph's signed distance field: 128 on its edge, more inside.
struct GlyphField {
    static constexpr int PixelsPerEm = 72;
    static constexpr int Spread = 16; ///< Pixels from the edge at which the field reaches 0.

    Vector2 topLeft{0}; ///< In pixels from the glyph's origin.
    Bitmap pixels;
};

/// The game's typeface with its fallback and emoji fonts. Measuring draws nothing and needs no graphics context.
class Fonts : public System {
public:
    static constexpr float Ascent = 0.92f;
    static constexpr float Descent = 0.24f;

    /// The typeface that the interface is set in.
    static constexpr const char* MainFile = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";

    explicit Fonts(std::string mainFile = MainFile);
    ~Fonts() override;

    /// Its family and style, or none when its file cannot be opened: then text fails at its first character.
    std::optional<std::string> MainFaceName();

    const Glyph& Find(char32_t character);
    bool Has(char32_t character) { return Find(character).face != FontFace::Missing; }
    bool HasEmoji(char32_t character);

    GlyphField RenderField(const Glyph& glyph);
    /// `RenderField` of each, side by side on other threads as well as this one.
    std::vector<GlyphField> RenderFields(std::span<const Glyph> glyphs);
    std::optional<Painting> RenderEmoji(char32_t character);

private:
    struct Library;

    Glyph Measure(char32_t character);
    static GlyphField FieldOf(Library& library, const Glyph& glyph);

    std::string _mainFile;
    std::unique_ptr<Library> _library;
    /// One for each thread that renders fields beside this one.
    std::vector<std::unique_ptr<Library>> _workers;
    std::unordered_map<char32_t, Glyph> _glyphs;
};

} // namespace Engine
