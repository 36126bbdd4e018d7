/*
 * Blends the gradients of the four lattice corners around a point into smooth noise; the corner
 * hash is fixed, so equal inputs give equal results.
 */
#include "engine/core/Noise.h"

#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {
namespace {

constexpr float Diagonal = std::numbers::sqrt2_v<float> / 2;
constexpr Vector2 Gradients[] = {{1, 0},  {Diagonal, Diagonal},   {0, 1},  {-Diagonal, Diagonal},
                                 {-1, 0}, {-Diagonal, -Diagonal}, {0, -1}, {Diagonal, -Diagonal}};

Vector2 GradientAt(std::uint32_t x, std::uint32_t y) {
    std::uint32_t hash = x * 0x9E3779B1u + y * 0x85EBCA77u + 0x68E31DA4u;
    hash = (hash ^ hash >> 15) * 0x2C1B3C6Du;
    hash = (hash ^ hash >> 12) * 0x297A2D39u;
    // The top three bits pick one of the eight gradients.
    return Gradients[hash >> 29];
}

float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

} // namespace

float PerlinNoise(float x, float y) {
    // Unsigned coordinates wrap, so negative cells hash too and the + 1 cannot overflow.
    const auto column = static_cast<std::uint32_t>(FloorToInt(x));
    const auto row = static_cast<std::uint32_t>(FloorToInt(y));
    const Vector2 inCell{x - std::floor(x), y - std::floor(y)};
    const auto corner = [&](std::uint32_t dx, std::uint32_t dy) {
        return Dot(GradientAt(column + dx, row + dy), inCell - Vector2(dx, dy));
    };
    const float across = Fade(inCell.x);
    const float value =
        Lerp(Lerp(corner(0, 0), corner(1, 0), across), Lerp(corner(0, 1), corner(1, 1), across), Fade(inCell.y));
    // value reaches at most 0.7071 either way; times Diagonal that is 0.5.
    return Clamp01(0.5f + value * Diagonal);
}

} // namespace Engine
