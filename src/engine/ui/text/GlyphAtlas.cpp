/*
 * Packs glyph fields into texture pages and remembers where each one went. `Find` renders a single
 * new character and `Prepare` a batch; both end in `Add`, which takes a place from `Allocate`,
 * pastes the pixels and records the entry. `_cursor` and `_rowHeight` describe the open row of the
 * last page, the only page that still receives glyphs. Entries point to pages that `_pages` owns.
 */
#include "engine/ui/text/GlyphAtlas.h"

#include "engine/render/Texture.h"
#include "engine/ui/text/Fonts.h"

#include <algorithm>

namespace Engine {

const GlyphAtlas::Entry& GlyphAtlas::Find(char32_t character) {
    if (const auto known = _entries.find(character); known != _entries.end()) {
        return known->second;
    }
    Fonts& fonts = GetSystem<Fonts>();
    return Add(character, fonts.RenderField(fonts.Find(character)));
}

void GlyphAtlas::Prepare(std::span<const char32_t> characters) {
    std::vector<char32_t> missing;
    // Repeats are dropped, or a character would take two places; the order of first appearance is
    // kept because it decides the places.
    for (const char32_t character : characters)
        if (!_entries.contains(character) && std::ranges::find(missing, character) == missing.end())
            missing.push_back(character);
    // A single new character is left for `Find` to render when it is asked for.
    if (missing.size() < 2) return;
    Fonts& fonts = GetSystem<Fonts>();
    std::vector<Glyph> glyphs;
    for (const char32_t character : missing)
        glyphs.push_back(fonts.Find(character));
    const std::vector<GlyphField> fields = fonts.RenderFields(glyphs);
    for (std::size_t i = 0; i < missing.size(); ++i)
        Add(missing[i], fields[i]);
}

const GlyphAtlas::Entry& GlyphAtlas::Add(char32_t character, const GlyphField& field) {
    const Vector2 size(field.pixels.width, field.pixels.height);
    // The extra pixel keeps a gap to the neighbours on the right and below.
    const Vector2Int corner = Allocate(Vector2Int(size) + 1);
    // `Allocate` must have run by now, as it may have added the page that `back` returns.
    _pages.back()->Paste(field.pixels, corner.x, corner.y);

    constexpr float Em = GlyphField::PixelsPerEm;
    constexpr float Page = PageSize;
    const Vector2 down(0, size.y);
    const Vector2 right(size.x, 0);
    // Rows count downward in the page but y runs upward in the box, so the box's lower edge gets
    // the larger v. A field of 40 by 50 at (100, 200) has its uv from (100, 250) to (140, 200),
    // over 1024.
    return _entries[character] = {
               .page = _pages.back().get(),
               .box = Rect::FromMinMax((field.topLeft - down) / Em, (field.topLeft + right) / Em),
               .uv = Rect::FromMinMax((Vector2(corner) + down) / Page, (Vector2(corner) + right) / Page)};
}

Vector2Int GlyphAtlas::Allocate(Vector2Int size) {
    if (_cursor.x + size.x > PageSize) {
        // Starts a row below the tallest glyph of the last one: from (1000, 0) with row height 60,
        // a glyph 41 wide goes to (0, 60).
        _cursor = {0, _cursor.y + std::exchange(_rowHeight, 0)};
    }
    if (_pages.empty() || _cursor.y + size.y > PageSize) {
        _pages.push_back(Texture::Blank(PageSize, PageSize, 1));
        _cursor = {0, 0};
        _rowHeight = 0;
    }
    _rowHeight = std::max(_rowHeight, size.y);
    return std::exchange(_cursor, _cursor + Vector2Int(size.x, 0));
}

} // namespace Engine
