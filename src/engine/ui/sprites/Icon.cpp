/*
 * Paints an icon layer by layer from shapes given in units of a square 100 across. `PathOf` turns
 * a shape into points, `PaintShape` turns and mirrors them, and `PaintPath` colours each pixel by
 * its distance from that path; a shape that names another icon goes through `PaintInset` instead.
 * The order of the shapes matters, since each is blended over, or cuts into, what is there
 * already. Outline and fade come last, over the whole picture.
 */
#include "engine/ui/sprites/Icon.h"

#include "engine/core/Geometry.h"
#include "engine/json/Fields.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr float Units = 100;
constexpr Vector2 Middle(Units / 2);

float UnitsPerPixel(const Painting& painting) {
    return Units / static_cast<float>(painting.Width());
}

// With y downward, positive degrees turn clockwise on the picture: (0, -1), the top, turned by 90
// becomes (1, 0), the right.
Vector2 Turned(Vector2 v, float degrees) {
    const float sine = std::sin(degrees * DegToRad);
    const float cosine = std::cos(degrees * DegToRad);
    return {v.x * cosine - v.y * sine, v.x * sine + v.y * cosine};
}

/// Every shape is drawn as a path of points: a polygon when closed, else a line.
std::vector<Vector2> PathOf(const IconShape& shape) {
    constexpr int Segments = 40;
    std::vector<Vector2> path = shape.line.empty() ? shape.polygon : shape.line;
    // Angles count from the top. The radii are applied after the turn, which is what makes an
    // ellipse of unequal ones.
    const auto around = [&](const std::vector<float>& numbers, Vector2 radii, float degrees) {
        path.push_back(Vector2(numbers.at(0), numbers.at(1)) + Turned({0, -1}, degrees) * radii);
    };
    // The points stand 9 degrees apart, and the first is not repeated since the path is closed.
    // `back()` is the second radius if there are four numbers, else the radius itself.
    for (int i = 0; i < Segments && !shape.circle.empty(); ++i) {
        around(shape.circle, {shape.circle.at(2), shape.circle.back()}, 360.0f * static_cast<float>(i) / Segments);
    }
    // One point more than there are segments, so that both ends of the arc are on the path.
    for (int i = 0; i <= Segments && !shape.arc.empty(); ++i) {
        around(shape.arc, Vector2(shape.arc.at(2)),
               Lerp(shape.arc.at(3), shape.arc.at(4), static_cast<float>(i) / Segments));
    }
    // Outer and inner radius take turns, starting with an outer tip at the top: 5 points make 10
    // corners, 36 degrees apart.
    for (int i = 0; i < 2 * shape.points && !shape.star.empty(); ++i) {
        around(shape.star, Vector2(shape.star.at(2 + i % 2)),
               180.0f * static_cast<float>(i) / static_cast<float>(shape.points));
    }
    if (!shape.rect.empty()) {
        // The corner radius is taken off here and put back as growth in `PaintPath`, which rounds
        // the corners. A rectangle of 60 by 40 with radius 8 has a path reaching 22 by 12 from its
        // centre, and grows to 30 by 20.
        const Vector2 half = Vector2(shape.rect.at(2), shape.rect.at(3)) / 2.0f - shape.rect.at(4);
        for (const Vector2& side : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)}) {
            path.push_back(Vector2(shape.rect[0], shape.rect[1]) + half * side);
        }
    }
    return path;
}

/// Negative inside a closed path.
float DistanceToPath(const std::vector<Vector2>& path, bool closed, float x, float y) {
    // Squared until the return, so that one root is enough for the whole path. The path must have
    // at least one point.
    float nearest = Infinity;
    bool inside = false;
    // A closed path starts with the edge from its last point to its first. An open one starts with
    // an edge of no length, which the small term in the divisor of `t` keeps from dividing by
    // zero.
    const Vector2* from = closed ? &path.back() : &path.front();
    for (const Vector2& to : path) {
        const float edgeX = to.x - from->x;
        const float edgeY = to.y - from->y;
        const float offsetX = x - from->x;
        const float offsetY = y - from->y;
        const float t = Clamp01((offsetX * edgeX + offsetY * edgeY) / (edgeX * edgeX + edgeY * edgeY + 1e-6f));
        const float awayX = offsetX - edgeX * t;
        const float awayY = offsetY - edgeY * t;
        nearest = std::min(nearest, awayX * awayX + awayY * awayY);
        // Each edge crossed on the way to the right flips the side, so an odd count means inside.
        // The division is reached only if the edge spans `y`, and then `edgeY` is not 0.
        inside ^= (from->y > y) != (to.y > y) && offsetX < edgeX * offsetY / edgeY;
        from = &to;
    }
    return closed && inside ? -std::sqrt(nearest) : std::sqrt(nearest);
}

// Both are premultiplied, so the same sum serves colour and alpha.
void Blend(Vector4& pixel, const Vector4& paint) {
    pixel = paint + pixel * (1 - paint.w);
}

void PaintPath(Painting& painting, const IconShape& shape, const std::vector<Vector2>& path) {
    const bool closed = shape.line.empty() && shape.arc.empty();
    // Taken off every distance, this turns a bare path into a body: a line of width 6 is covered
    // up to 3 units from its middle.
    const float grow = shape.width / 2 + (shape.rect.empty() ? 0 : shape.rect[4]);
    const float unitsPerPixel = UnitsPerPixel(painting);
    // Even a sharp edge is spread over one and a half pixels, to keep it smooth.
    const float blur = std::max(shape.soft, unitsPerPixel * 1.5f);
    Vector2 low(Infinity);
    Vector2 high(-Infinity);
    for (const Vector2& point : path) {
        low = glm::min(low, point - grow);
        high = glm::max(high, point + grow);
    }
    // The box is widened by all that can take paint, then cut to the picture. For a shape wholly
    // outside, `first` passes `last` and nothing is drawn.
    const Vector2Int first = glm::max(Vector2Int((low - shape.stroke - blur) / unitsPerPixel), 0);
    const Vector2Int last = glm::min(Vector2Int((high + shape.stroke + blur) / unitsPerPixel),
                                     Vector2Int(painting.Width(), painting.Height()) - 1);
    // The pixels go in blocks. Where the path is further from a block's middle than any of its pixels is from
    // there, all of them lie on one side of it: beyond the stroke's blur they take no paint, and well inside they
    // take it all, so the distance of each need not be found.
    constexpr int Block = 8;
    constexpr float Slack = 0.05f; // far more than the rounding of a distance
    // Any distance this deep gives full coverage; it is finite so that the sums below stay finite
    // too.
    constexpr float FarInside = -1e30f;
    // Here the coverage of the ink, or of the fill if there is no stroke, has just come down to 0.
    const float untouchedFrom = shape.stroke + blur / 2;
    const float coveredUpTo = -blur / 2;
    for (int top = first.y; top <= last.y; top += Block) {
        const int bottom = std::min(top + Block - 1, last.y);
        for (int left = first.x; left <= last.x; left += Block) {
            const int right = std::min(left + Block - 1, last.x);
            const Vector2 middle = (Vector2(left + right, top + bottom) / 2.0f + 0.5f) * unitsPerPixel;
            // From the middle to the centre of a corner pixel: for a full block, half the diagonal
            // of 7 by 7 pixels, about 4.95.
            const float reach = Length(Vector2(right - left, bottom - top)) / 2 * unitsPerPixel + Slack;
            const float fromMiddle = DistanceToPath(path, closed, middle.x, middle.y) - grow;
            if (fromMiddle - reach >= untouchedFrom) continue;
            const bool covered = fromMiddle + reach <= coveredUpTo;
            for (int row = top; row <= bottom; ++row) {
                const float y = (static_cast<float>(row) + 0.5f) * unitsPerPixel;
                // The gradient runs over the height of the grown shape, not of the icon, and is
                // mixed before alpha is multiplied in.
                const Vector4 fill =
                    Premultiplied(Lerp(shape.color, shape.bottom.value_or(shape.color), InverseLerp(low.y, high.y, y)));
                for (int column = left; column <= right; ++column) {
                    const float distance =
                        covered ? FarInside
                                : DistanceToPath(path, closed, (static_cast<float>(column) + 0.5f) * unitsPerPixel, y) -
                                      grow;
                    // With a blur of 2, a pixel on the edge is half covered, one unit inside fully
                    // and one unit outside not at all.
                    const float coverage = SmoothStep(0, 1, 0.5f - distance / blur);
                    Vector4& pixel = painting.At(column, row);
                    if (shape.stroke > 0) {
                        // The ink goes down before the fill, which then hides all but the band
                        // outside the edge. With `cut`, the inner part is erased likewise and a
                        // ring remains.
                        Blend(pixel, Premultiplied(Palette::Ink) * Clamp01(0.5f - (distance - shape.stroke) / blur));
                    }
                    if (shape.cut) {
                        pixel *= 1 - coverage;
                    } else if (coverage > 0) {
                        Blend(pixel, fill * coverage);
                    }
                }
            }
        }
    }
}

void PaintInset(Painting& painting, const IconShape& shape, const Painting& inset, bool mirrored) {
    const Vector2 at(mirrored ? Units - shape.at.x : shape.at.x, shape.at.y);
    // Each pixel looks up its place in the inset, so turn and scale are inverted: at scale 0.5 one
    // pixel here steps over two there. A mirrored inset changes its place and the sense of its
    // turn, but its picture is not flipped.
    const Vector2 right = Turned({1, 0}, mirrored ? shape.turn : -shape.turn) / shape.scale;
    const Vector4 tint = Premultiplied(shape.color);
    const float unitsPerPixel = UnitsPerPixel(painting);
    for (int y = 0; y < painting.Height(); ++y) {
        for (int x = 0; x < painting.Width(); ++x) {
            const Vector2 offset = Vector2(x, y) + 0.5f - at / unitsPerPixel;
            const Vector2 source = right * offset.x + Vector2(-right.y, right.x) * offset.y + Middle / unitsPerPixel;
            Blend(painting.At(x, y), inset.Sample(source) * tint);
        }
    }
}

using InsetPainter = std::function<Painting(const std::string& name, int pixels)>;

void PaintShape(Painting& painting, const IconShape& shape, bool mirrored, const InsetPainter& inset) {
    if (!shape.icon.empty()) {
        PaintInset(painting, shape, inset(shape.icon, painting.Width()), mirrored);
        return;
    }
    for (int copy = 0; copy < shape.repeat; ++copy) {
        // Built afresh for each copy, as the points are then moved in place. The flip follows the
        // turn, so a mirrored set is the exact reflection of the plain one.
        std::vector<Vector2> path = PathOf(shape);
        for (Vector2& point : path) {
            const float degrees = 360.0f * static_cast<float>(copy) / static_cast<float>(shape.repeat);
            point = Middle + Turned(point - Middle, degrees) * Vector2(mirrored ? -1 : 1, 1);
        }
        // `DistanceToPath` reads the first or last point, so an empty path must stop here.
        if (!path.empty()) {
            PaintPath(painting, shape, path);
        }
    }
}

} // namespace

void IconShape::Describe(Fields& f) {
    f("circle", circle);
    f("rect", rect);
    f("arc", arc);
    f("star", star);
    f("polygon", polygon);
    f("line", line);
    f("icon", icon);
    f("points", points);
    f("at", at);
    f("scale", scale);
    f("turn", turn);
    f("width", width);
    f("color", color);
    f("bottom", bottom);
    f("stroke", stroke);
    f("soft", soft);
    f("cut", cut);
    f("mirror", mirror);
    f("repeat", repeat);
}

void Icon::Describe(Fields& f) {
    f("shapes", shapes);
    f("outline", outline);
    f("fade", fade);
}

Painting Icon::Paint(int pixels, const InsetPainter& inset) const {
    Painting painting(pixels, pixels);
    for (const IconShape& shape : shapes) {
        PaintShape(painting, shape, false, inset);
        // The reflection is painted before the next shape, so a later shape covers or cuts both
        // halves.
        if (shape.mirror) {
            PaintShape(painting, shape, true, inset);
        }
    }
    const float unitsPerPixel = UnitsPerPixel(painting);
    if (outline > 0) {
        // From units to pixels: an outline of 4 on a picture of 256 pixels is 10.24 pixels wide.
        // It precedes the fade, so the ink fades too.
        painting.AddOutline(outline / unitsPerPixel, Palette::Ink);
    }
    for (int y = 0; fade && y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            // The distance counts in halves of the square, so 25 units from the middle half of the
            // pixel is left.
            painting.At(x, y) *= SmoothStep(1, 0, Distance(Vector2(x, y) * unitsPerPixel, Middle) / Middle.x);
        }
    }
    return painting;
}

} // namespace Engine
