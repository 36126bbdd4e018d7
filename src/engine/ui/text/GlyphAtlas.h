#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Runtime.h"

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace Engine {

class Texture;
struct GlyphField;

/// The distance fields of the characters drawn so far, packed in rows on square pages.
class GlyphAtlas : public System {
public:
    static constexpr int PageSize = 1024;

    struct Entry {
        const Texture* page = nullptr;
        Rect box; ///< In ems from the glyph's origin, the field's margin included.
        Rect uv;
    };

    /// Renders the character on first use.
    const Entry& Find(char32_t character);
    /// Renders the new ones among these characters at once, side by side, in the places that `Find` would give
    /// them one by one in this order.
    void Prepare(std::span<const char32_t> characters);
    int PageCount() const { return static_cast<int>(_pages.size()); }

private:
    const Entry& Add(char32_t character, const GlyphField& field);
    Vector2Int Allocate(Vector2Int size);

    std::vector<std::shared_ptr<Texture>> _pages;
    std::unordered_map<char32_t, Entry> _entries;
    Vector2Int _cursor{0};
    int _rowHeight = 0;
};

} // namespace Engine
