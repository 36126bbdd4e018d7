/*
 * Looks up named styles and turns one into quads for a rounded rectangle. AddTo picks one of three
 * forms: a flat quad when there is nothing to shape, a single shaped quad for small boxes, or a
 * flat middle framed by four shaped pieces for large ones.
 */
#include "engine/ui/UiStyle.h"

#include "engine/content/Content.h"
#include "engine/core/Palette.h"
#include "engine/ui/Alignment.h"

#include <map>

namespace Engine {
namespace {

/// Room around an edge for its smoothing, enough for a small window.
constexpr float Fringe = 3;
/// From this size on, the plain middle of a shape is worth a quad of its own with the cheapest shader.
constexpr float LeastPlainSide = 100;

} // namespace

void UiStyle::Describe(Fields& f) {
    f("top", top);
    f("bottom", bottom);
    f("radius", radius);
    f("outline", outline);
    f("outlineColor", outlineColor);
    f("lip", lip);
    f("highlight", highlight);
    f("shadow", shadow);
}

const UiStyle* UiStyle::Find(std::string_view name) {
    const auto styles = Content::Load<std::map<std::string, UiStyle, std::less<>>>("ui/styles");
    const auto found = styles->find(name);
    return found == styles->end() ? nullptr : &found->second;
}

void UiStyle::AddTo(UiMesh& mesh, const Rect& box, const Color& tint) const {
    const Vector2 half = box.Size() / 2.0f;
    // Capped at half the shorter side: a radius of 36 on a box 40 by 200 becomes 20.
    const float corner = std::min({radius, half.x, half.y});
    const auto add = [&](const Rect& part, UiPaint paint) {
        UiQuad& quad = mesh.quads.emplace_back(UiQuad::Covering(part, tint));
        quad.paint = paint;
        // Each piece carries the measures of the whole box, and its uv is the offset from the
        // box's centre, so cut pieces still describe one common shape.
        quad.shape = {half, corner, outline};
        quad.trim = {std::min(lip, box.height / 8), highlight, shadow};
        quad.outlineColor = outlineColor ? *outlineColor * tint : Palette::Ink.WithAlpha(outline + shadow > 0 ? 1 : 0);
        for (UiVertex& vertex : quad.corners) {
            vertex.uv = vertex.position - box.Center();
            // Colour follows the height within the whole box, so pieces agree where they meet.
            vertex.color = Lerp(bottom.value_or(top), top, InverseLerp(box.y, box.YMax(), vertex.position.y)) * tint;
        }
    };
    if (corner + outline + lip + highlight + shadow <= 0) return add(box, UiPaint::Flat);

    const Rect outer = Insets{-Fringe, -Fringe, -Fringe, -Fringe - shadow}.Shrink(box);
    const float side = outline + Fringe;
    const float end = std::max(corner, outline) + std::max(lip, 5.0f) + Fringe;
    const Rect middle = Insets{side, end, side, end}.Shrink(box);
    // With radius 36 and no trim, `end` is 36 + 5 + 3 = 44. A box 300 by 200 leaves a middle of
    // 294 by 112 and is split; at a height of 180 the middle is only 92 high, and one quad does.
    if (std::min(middle.width, middle.height) < LeastPlainSide) return add(outer, UiPaint::Shape);
    add(middle, UiPaint::Flat);
    // The strips below and above take the full width and the side pieces only the middle's height,
    // so nothing overlaps and translucent colours are not blended twice.
    add(Rect::FromMinMax(outer.Min(), {outer.XMax(), middle.y}), UiPaint::Shape);
    add(Rect::FromMinMax({outer.x, middle.YMax()}, outer.Max()), UiPaint::Shape);
    add(Rect::FromMinMax({outer.x, middle.y}, {middle.x, middle.YMax()}), UiPaint::Shape);
    add(Rect::FromMinMax({middle.XMax(), middle.y}, {outer.XMax(), middle.YMax()}), UiPaint::Shape);
}

} // namespace Engine
