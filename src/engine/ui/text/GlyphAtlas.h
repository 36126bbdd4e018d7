#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Runtime.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class Texture;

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
    int PageCount() const { return static_cast<int>(_pages.size()); }

private:
    Vector2Int Allocate(Vector2Int size);

    std::vector<std::shared_ptr<Texture>> _pages;
    std::unordered_map<char32_t, Entry> _entries;
    Vector2Int _cursor{0};
    int _rowHeight = 0;
};

} // namespace Engine
