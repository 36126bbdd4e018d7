/*
 * Keeps a picture as floating-point pixels with alpha multiplied in, so that filtering, averaging
 * and layering are plain sums. Bytes are premultiplied on the way in and divided by alpha again in
 * `ToBitmap`. In between, `FittedTo` resamples into a new picture through `Sample`, while
 * `AddOutline` changes this one, guided by the distances from `DistancesToOpaque`.
 */
#include "engine/ui/sprites/Painting.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

Vector4 Premultiplied(const Color& color) {
    return {color.r * color.a, color.g * color.a, color.b * color.a, color.a};
}

Painting::Painting(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width * height), Vector4(0)) {}

Painting::Painting(const Bitmap& rgba) : Painting(rgba.width, rgba.height) {
    // Expects four bytes for each pixel, in the same row order as the painting.
    const std::uint8_t* in = rgba.bytes.data();
    for (Vector4& pixel : _pixels) {
        pixel = Premultiplied(Color::FromBytes(in[0], in[1], in[2], in[3]));
        in += 4;
    }
}

Vector4 Painting::Sample(Vector2 point) const {
    const auto pixel = [this](int x, int y) {
        return x < 0 || y < 0 || x >= _width || y >= _height ? Vector4(0) : At(x, y);
    };
    // Pixel centres lie at halves: (2.5, 3.5) gives exactly pixel (2, 3), and (3, 3.5) the mean of
    // it and its right neighbour. Rounding down, not towards zero, keeps this true left of and
    // above the picture.
    const Vector2 corner = glm::floor(point - 0.5f);
    const Vector2 t = point - 0.5f - corner;
    const int x = static_cast<int>(corner.x);
    const int y = static_cast<int>(corner.y);
    return glm::mix(glm::mix(pixel(x, y), pixel(x + 1, y), t.x), glm::mix(pixel(x, y + 1), pixel(x + 1, y + 1), t.x),
                    t.y);
}

Painting Painting::FittedTo(int size, float margin) const {
    constexpr float VisibleAlpha = 0.1f;
    // The box starts inside out, so the first visible pixel sets both corners. `high` is
    // exclusive, hence the 1 added below.
    Vector2 low(_width, _height);
    Vector2 high(0);
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            if (At(x, y).w > VisibleAlpha) {
                low = glm::min(low, Vector2(x, y));
                high = glm::max(high, Vector2(x + 1, y + 1));
            }
        }
    }
    Painting fitted(size, size);
    const float half = static_cast<float>(size) / 2;
    // Source pixels for each pixel of the result. A box 200 across, fitted to 100 with a margin of
    // 10, gives 200 / 80 = 2.5, and so 2 by 2 samples. The margin must be less than half the size.
    const float step = std::max(high.x - low.x, high.y - low.y) / (2 * (half - margin));
    // Shrinking, a pixel takes the mean of samples that cover its whole footprint.
    const int samples = std::max(static_cast<int>(step), 1);
    const float weight = 1.0f / static_cast<float>(samples * samples);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Vector4 sum(0);
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const Vector2 within = (Vector2(sx, sy) + 0.5f) / static_cast<float>(samples);
                    // The middle of the box lands on the middle of the result, and one step for
                    // both axes keeps the proportions.
                    sum += Sample((low + high) / 2.0f + (Vector2(x, y) + within - half) * step);
                }
            }
            fitted.At(x, y) = sum * weight;
        }
    }
    return fitted;
}

// Two sweeps hand each pixel the nearest opaque pixel known to its neighbours.
std::vector<float> Painting::DistancesToOpaque() const {
    struct Seed {
        // So far off that a neighbour without a seed is over 14000 away and never beats the
        // starting distance of 1e4, which remains if nothing is opaque.
        float x = -1e4f;
        float y = -1e4f;
        float inset = 0; ///< How far the true edge lies beyond the pixel's centre, judged by its coverage.
    };
    std::vector<Seed> seeds(_pixels.size());
    std::vector<float> distances(_pixels.size(), 1e4f);
    const auto sweep = [&](int direction) {
        // The neighbours this sweep has already passed: left and the row above. Times -1 they
        // become right and the row below.
        constexpr std::array<std::array<int, 2>, 4> Behind{{{-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
        const int count = _width * _height;
        for (int i = direction > 0 ? 0 : count - 1; i >= 0 && i < count; i += direction) {
            const int column = i % _width;
            const int row = i / _width;
            const auto x = static_cast<float>(column);
            const auto y = static_cast<float>(row);
            if (_pixels[i].w >= 0.5f) {
                // An opaque pixel has an inset of 1, one of alpha 0.75 has 0.5, and one just at
                // the threshold has 0.
                seeds[i] = {x, y, (_pixels[i].w - 0.5f) * 2};
                distances[i] = 0;
                continue;
            }
            for (const auto& [dx, dy] : Behind) {
                const int nx = column + dx * direction;
                const int ny = row + dy * direction;
                if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) {
                    continue;
                }
                const Seed seed = seeds[ny * _width + nx];
                const float distance =
                    std::sqrt((seed.x - x) * (seed.x - x) + (seed.y - y) * (seed.y - y)) - seed.inset;
                if (distance < distances[i]) {
                    distances[i] = distance;
                    seeds[i] = seed;
                }
            }
        }
    };
    sweep(1);
    // The first sweep cannot carry a seed up or straight to the left; this one does, and keeps
    // whichever distance is smaller.
    sweep(-1);
    return distances;
}

void Painting::AddOutline(float width, const Color& color) {
    constexpr float EdgePixels = 1.5f;
    const Vector4 ink = Premultiplied(color);
    // Taken before any ink is laid, so the band does not grow from itself.
    const std::vector<float> distances = DistancesToOpaque();
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        // For a width of 4, the ink is full up to a distance of 3.25, half at 4 and gone at 4.75.
        const float coverage = std::clamp((width - distances[i]) / EdgePixels + 0.5f, 0.0f, 1.0f);
        // Only what the pixel lets through is filled, which puts the ink behind it and leaves
        // opaque pixels as they are.
        _pixels[i] += ink * (coverage * (1 - _pixels[i].w));
    }
}

Bitmap Painting::ToBitmap(const Color& surround) const {
    // A fainter alpha would round to the byte 0 anyway, and dividing by it could blow up the
    // colour or divide by zero.
    constexpr float FaintestAlpha = 1.0f / 512;
    Bitmap bitmap(_width, _height);
    std::uint8_t* out = bitmap.bytes.data();
    for (const Vector4& pixel : _pixels) {
        const Color color = pixel.w < FaintestAlpha
                                ? surround.WithAlpha(0)
                                : Color{pixel.x / pixel.w, pixel.y / pixel.w, pixel.z / pixel.w, pixel.w};
        for (const float channel : {color.r, color.g, color.b, color.a}) {
            *out++ = static_cast<std::uint8_t>(Clamp01(channel) * 255 + 0.5f);
        }
    }
    return bitmap;
}

} // namespace Engine
