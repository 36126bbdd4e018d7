#pragma once

#include "engine/core/Palette.h"
#include "engine/ui/sprites/Painting.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Fields;

/// One layer of an icon, on a square 100 across with y downward. Exactly one of the outline kinds is given.
struct IconShape {
    std::vector<float> circle; ///< x, y, radius, and a second radius for an ellipse
    std::vector<float> rect;   ///< centre x, y, width, height, corner radius
    std::vector<float> arc;    ///< x, y, radius, from, to (degrees clockwise from the top)
    std::vector<float> star;   ///< x, y, outer and inner radius
    std::vector<Vector2> polygon;
    std::vector<Vector2> line;
    std::string icon; ///< another icon or an emoji, placed by `at`, `scale` and `turn`

    int points = 5;
    Vector2 at{50, 50};
    float scale = 1;
    float turn = 0;
    float width = 0; ///< of a line or arc; other shapes grow by half of it and get round corners
    Color color;
    std::optional<Color> bottom; ///< makes a gradient from `color` down
    float stroke = 0;            ///< an ink line around this shape alone
    float soft = 0;              ///< blurs the edge over this distance
    bool cut = false;            ///< erases instead of painting
    bool mirror = false;
    int repeat = 1; ///< copies turned about the middle

    void Describe(Fields& f);
};

/// A picture of our own, described in content/ui/icons.
struct Icon {
    /// Across, at the full size of its texture.
    static constexpr int Pixels = 256;

    std::vector<IconShape> shapes;
    float outline = 4;
    bool fade = false; ///< fades out from the middle to the edge

    void Describe(Fields& f);
    /// `inset` paints the icon or emoji of a shape, by its name, so many pixels across. Both may run on any thread.
    Painting Paint(int pixels, const std::function<Painting(const std::string& name, int pixels)>& inset) const;
};

} // namespace Engine
