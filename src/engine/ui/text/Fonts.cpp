/*
 * Finds which of three font files can show a character, measures it in ems, and renders it through
 * FreeType as a distance field or, for emoji, as a colour picture. `Find` keeps each measured
 * `Glyph`, whose face and index are enough for a `Library` opened on the same files to render it
 * later. That is what lets `RenderFields` spread glyphs over threads, each with a `Library` of its
 * own. The font files are opened on first use, so a missing one shows up as an exception from the
 * first call that needs it, not from the constructor.
 */
#include "engine/ui/text/Fonts.h"

#include "engine/core/SideBySide.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Engine {
namespace {

constexpr const char* EmojiFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr const char* FallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// Arrows and other signs below this stay letters even where the emoji font has a picture for them.
constexpr char32_t FirstEmoji = 0x2300;

} // namespace

// One FreeType instance with the faces opened through it. `files` and `faces` are indexed by the
// value of `FontFace`, so their order must follow that enum.
struct Fonts::Library {
    explicit Library(const std::string& mainFile) : files{mainFile, EmojiFile, FallbackFile} {
        if (FT_Init_FreeType(&handle) != 0) {
            throw std::runtime_error("FreeType could not start");
        }
        const FT_Int spread = GlyphField::Spread;
        // "bsdf" is the FreeType module that makes fields from bitmaps, the way `FieldOf` does it.
        // It reads an `FT_Int` through the pointer, hence the local of exactly that type.
        FT_Property_Set(handle, "bsdf", "spread", &spread);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    // Closes the faces opened through this handle too, so they need no release of their own.
    ~Library() { FT_Done_FreeType(handle); }

    /// Opens the font on first use. A missing glyph is drawn as the fallback font's empty box.
    FT_Face Face(FontFace which) {
        // `Missing` has no file: its value 3 would be past the end of the arrays, so it shares
        // slot 2 with the fallback font.
        const auto slot = static_cast<std::size_t>(which == FontFace::Missing ? FontFace::Fallback : which);
        // A reference, so that `FT_New_Face` fills the slot itself and the next call returns
        // early.
        FT_Face& face = faces.at(slot);
        if (face != nullptr) {
            return face;
        }
        if (FT_New_Face(handle, files.at(slot).c_str(), 0, &face) != 0) {
            throw std::runtime_error(fmt::format("The font {} is missing; ./run installs it", files.at(slot)));
        }
        // The emoji font holds pictures of fixed sizes, so one of those is selected; the others
        // are outlines and scale to any size.
        if (which == FontFace::Emoji) {
            FT_Select_Size(face, 0);
        } else {
            FT_Set_Pixel_Sizes(face, 0, GlyphField::PixelsPerEm);
        }
        return face;
    }

    const std::array<std::string, 3> files;
    FT_Library handle = nullptr;
    std::array<FT_Face, 3> faces{};
};

Fonts::Fonts(std::string mainFile) : _mainFile(std::move(mainFile)), _library(std::make_unique<Library>(_mainFile)) {}

Fonts::~Fonts() = default;

// Characters that no font has are remembered as well, so the search runs once for each. The
// reference stays good when the map grows, since `unordered_map` does not move its elements.
const Glyph& Fonts::Find(char32_t character) {
    const auto known = _glyphs.find(character);
    return known != _glyphs.end() ? known->second : _glyphs.emplace(character, Measure(character)).first->second;
}

std::optional<std::string> Fonts::MainFaceName() {
    FT_Face face = nullptr;
    try {
        face = _library->Face(FontFace::Main);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    std::string name = face->family_name != nullptr ? face->family_name : "";
    // "Regular" is left out: family "Example" with style "Bold" gives "Example Bold", with
    // "Regular" just "Example".
    if (face->style_name != nullptr && std::string_view(face->style_name) != "Regular") {
        name += fmt::format(" {}", face->style_name);
    }
    return name;
}

bool Fonts::HasEmoji(char32_t character) {
    return FT_Get_Char_Index(_library->Face(FontFace::Emoji), character) != 0;
}

// The first font with a nonzero index wins. If none has one, the face stays `Missing` with index
// 0, and the measures are those of the fallback font's empty box.
Glyph Fonts::Measure(char32_t character) {
    Glyph glyph;
    for (const FontFace face : {FontFace::Main, FontFace::Emoji, FontFace::Fallback}) {
        if (face == FontFace::Emoji && character < FirstEmoji) {
            continue;
        }
        glyph.index = FT_Get_Char_Index(_library->Face(face), character);
        if (glyph.index != 0) {
            glyph.face = face;
            break;
        }
    }
    FT_Face face = _library->Face(glyph.face);
    // Emoji keep zero measures here; the text layout gives them a fixed box instead.
    if (glyph.face == FontFace::Emoji || FT_Load_Glyph(face, glyph.index, FT_LOAD_NO_SCALE) != 0) {
        return glyph;
    }
    // With `FT_LOAD_NO_SCALE` the metrics are in font units, so the result does not depend on the
    // pixel size set on the face. With 1000 units to the em, a bearing of 700 and a height of 900
    // give a bottom of -0.2 and a top of 0.7.
    const FT_Glyph_Metrics& metrics = face->glyph->metrics;
    const float em = face->units_per_EM;
    glyph.advance = static_cast<float>(metrics.horiAdvance) / em;
    glyph.min = Vector2(metrics.horiBearingX, metrics.horiBearingY - metrics.height) / em;
    glyph.max = Vector2(metrics.horiBearingX + metrics.width, metrics.horiBearingY) / em;
    return glyph;
}

GlyphField Fonts::RenderField(const Glyph& glyph) {
    return FieldOf(*_library, glyph);
}

std::vector<GlyphField> Fonts::RenderFields(std::span<const Glyph> glyphs) {
    std::vector<GlyphField> fields(glyphs.size());
    // This thread takes a share, so two glyphs need at most one worker. The `max` keeps an empty
    // list from wrapping below zero. Workers are kept with their opened faces for later calls, and
    // must all exist before the threads start to index them.
    while (_workers.size() < std::min(SideBySideHelpers(), std::max<std::size_t>(glyphs.size(), 1) - 1))
        _workers.push_back(std::make_unique<Library>(_mainFile));
    // A FreeType library is used by one thread at a time: each thread has its own.
    SideBySide(glyphs.size(), [&](std::size_t index, std::size_t thread) {
        // Each thread writes only the slot of the glyph it was given, so the results need no lock
        // and keep the order of the input.
        fields[index] = FieldOf(thread == 0 ? *_library : *_workers[thread - 1], glyphs[index]);
    });
    return fields;
}

GlyphField Fonts::FieldOf(Library& library, const Glyph& glyph) {
    // A field made from the rendered bitmap is several times quicker than one made from the outline.
    FT_Face face = library.Face(glyph.face);
    // `FT_LOAD_RENDER` has to come first: it turns the outline into the bitmap from which the
    // second call makes the field.
    if (FT_Load_Glyph(face, glyph.index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) != 0) {
        return {};
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    GlyphField field{.topLeft = Vector2(face->glyph->bitmap_left, face->glyph->bitmap_top),
                     .pixels = Bitmap(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), 1)};
    for (int y = 0; y < field.pixels.height; ++y) {
        // Copied row by row because `pitch`, the distance between rows in the buffer, may be
        // larger than the width.
        std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch, bitmap.width, field.pixels.At(0, y));
    }
    return field;
}

std::optional<Painting> Fonts::RenderEmoji(char32_t character) {
    FT_Face face = _library->Face(FontFace::Emoji);
    const FT_UInt index = FT_Get_Char_Index(face, character);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0 ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
        return std::nullopt;
    }
    const FT_Bitmap& source = face->glyph->bitmap;
    Painting bitmap(static_cast<int>(source.width), static_cast<int>(source.rows));
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* bgra = source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch;
        for (int x = 0; x < bitmap.Width(); ++x, bgra += 4) {
            // Reorders blue, green, red, alpha into red, green, blue, alpha and scales bytes to 0
            // to 1.
            bitmap.At(x, y) = Vector4(bgra[2], bgra[1], bgra[0], bgra[3]) / 255.0f;
        }
    }
    return bitmap;
}

} // namespace Engine
