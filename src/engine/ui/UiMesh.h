#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

#include <array>
#include <memory>
#include <vector>

namespace Engine {

class Texture;

/// A corner of a quad, in its graphic's own space.
struct UiVertex {
    Vector2 position{0};
    Color color;
    Vector2 uv{0};
    Vector4 uv1{0}; ///< For mesh effects. A shape whose z is above 0 is striped: (x, y) in its box, z its aspect.
};

/// How a quad is painted. Each has a shader of its own, since a software rasteriser pays for every branch.
enum class UiPaint { Flat, Shape, Picture, Glyph };

struct UiQuad {
    std::array<UiVertex, 4> corners; ///< Bottom left, top left, top right, bottom right.
    UiPaint paint = UiPaint::Flat;
    const Texture* texture = nullptr; ///< Kept alive by the mesh's `textures`.
    /// Shape: half width, half height, radius, outline. Picture: x is its greyness. Glyph: x is the field at the edge.
    Vector4 shape{0};
    Vector3 trim{0}; ///< Shape: lip, highlight, shadow.
    Color outlineColor = Color::Clear;
    bool isBacking = false; ///< Lies behind other quads of the graphic, so it fades sooner than they do.
    int character = -1;     ///< In a text: which character this belongs to.

    /// Covers `box`; `uv` gives the coordinates at its bottom left and, by its size, at its top right.
    static UiQuad Covering(const Rect& box, const Color& color, const Rect& uv = {0, 1, 1, -1});
};

/// What a graphic draws, back to front.
struct UiMesh {
    std::vector<UiQuad> quads;
    /// Those that its quads draw with and that others make and may let go of, such as the sprite library's: held
    /// while the mesh stands, so that what is on screen is never dropped from under it.
    std::vector<std::shared_ptr<const Texture>> textures;

    void AddRect(const Rect& box, const Color& color) { quads.push_back(UiQuad::Covering(box, color)); }
    /// A triangle is a quad with its last corner repeated.
    void AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
        quads.push_back({.corners = {a, b, c, d}});
    }
};

inline UiQuad UiQuad::Covering(const Rect& box, const Color& color, const Rect& uv) {
    const auto corner = [&](Vector2 at) { return UiVertex{box.PointAt(at), color, uv.PointAt(at)}; };
    return {.corners = {corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0})}};
}

} // namespace Engine
