#pragma once

#include "engine/core/Color.h"
#include "engine/render/Bitmap.h"

#include <vector>

namespace Engine {

/// The colour with its channels multiplied by its alpha, as a `Painting` stores it.
Vector4 Premultiplied(const Color& color);

/// A picture being made on the processor. Pixels are premultiplied; row 0 is the top one.
class Painting {
public:
    Painting(int width, int height);
    explicit Painting(const Bitmap& rgba);

    int Width() const { return _width; }
    int Height() const { return _height; }
    Vector4& At(int x, int y) { return _pixels[y * _width + x]; }
    const Vector4& At(int x, int y) const { return _pixels[y * _width + x]; }
    /// Filtered; transparent outside the picture.
    Vector4 Sample(Vector2 point) const;

    /// A square copy in which the visible pixels are centred and scaled to come within `margin` of the edge.
    Painting FittedTo(int size, float margin) const;
    /// Paints a band `width` pixels wide behind and around everything that is at least half opaque.
    void AddOutline(float width, const Color& color);
    /// Transparent pixels take the colour `surround`, which is what filtering blends the edge with.
    Bitmap ToBitmap(const Color& surround) const;

private:
    std::vector<float> DistancesToOpaque() const;

    int _width;
    int _height;
    std::vector<Vector4> _pixels;
};

} // namespace Engine
