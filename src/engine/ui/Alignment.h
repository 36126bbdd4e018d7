#pragma once

#include "engine/core/Geometry.h"

namespace Engine {

class Reader;
class Writer;

/// Where content sits in a box that is larger than it.
enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// The share of the spare room that lies to the left of the content and above it.
inline Vector2 FractionFromTopLeft(Alignment alignment) {
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    return Vector2(column, row) / 2.0f;
}

/// Distances inward from the four edges. In JSON: one number, `[horizontal, vertical]` or `[left, top, right, bottom]`.
struct Insets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
    float Along(int axis) const { return axis == 0 ? Horizontal() : Vertical(); }
    Rect Shrink(const Rect& box) const {
        return {box.x + left, box.y + bottom, box.width - Horizontal(), box.height - Vertical()};
    }
    bool operator==(const Insets&) const = default;

    void Read(const Reader& reader);
    void Write(Writer& writer) const;
};

} // namespace Engine
