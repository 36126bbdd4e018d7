#include "engine/ui/text/GlyphAtlas.h"

#include "engine/render/Texture.h"
#include "engine/ui/text/Fonts.h"

namespace Engine {

const GlyphAtlas::Entry& GlyphAtlas::Find(char32_t character) {
    if (const auto known = _entries.find(character); known != _entries.end()) {
        return known->second;
    }
    Fonts& fonts = GetSystem<Fonts>();
    const GlyphField field = fonts.RenderField(fonts.Find(character));
    const Vector2 size(field.pixels.width, field.pixels.height);
    const Vector2Int corner = Allocate(Vector2Int(size) + 1);
    _pages.back()->EditPixels().Paste(field.pixels, corner.x, corner.y);

    constexpr float Em = GlyphField::PixelsPerEm;
    constexpr float Page = PageSize;
    const Vector2 down(0, size.y);
    const Vector2 right(size.x, 0);
    return _entries[character] = {
               .page = _pages.back().get(),
               .box = Rect::FromMinMax((field.topLeft - down) / Em, (field.topLeft + right) / Em),
               .uv = Rect::FromMinMax((Vector2(corner) + down) / Page, (Vector2(corner) + right) / Page)};
}

Vector2Int GlyphAtlas::Allocate(Vector2Int size) {
    if (_cursor.x + size.x > PageSize) {
        _cursor = {0, _cursor.y + std::exchange(_rowHeight, 0)};
    }
    if (_pages.empty() || _cursor.y + size.y > PageSize) {
        _pages.push_back(std::make_shared<Texture>(Bitmap(PageSize, PageSize, 1)));
        _cursor = {0, 0};
        _rowHeight = 0;
    }
    _rowHeight = std::max(_rowHeight, size.y);
    return std::exchange(_cursor, _cursor + Vector2Int(size.x, 0));
}

} // namespace Engine
