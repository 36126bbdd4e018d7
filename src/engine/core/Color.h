#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Hue, saturation and value, each from 0 to 1.
struct Hsv {
    float h = 0, s = 0, v = 0;
};

/// An sRGB colour with straight alpha, each channel from 0 to 1. The default is white.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static const Color White, Black, Clear, Gray, Red, Green, Blue, Yellow, Cyan, Magenta;

    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        constexpr auto channel = [](int byte) { return static_cast<float>(byte) / 255; };
        return {channel(r), channel(g), channel(b), channel(a)};
    }
    /// From 0xRRGGBB.
    static constexpr Color FromRgb(int rgb) { return FromBytes(rgb >> 16 & 0xff, rgb >> 8 & 0xff, rgb & 0xff); }
    static Color FromVector(Vector4 rgba) { return {rgba.r, rgba.g, rgba.b, rgba.a}; }
    static Color FromHsv(Hsv hsv, float alpha = 1);
    /// Reads "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or the lower-case name of one of the constants above.
    static std::optional<Color> Parse(std::string_view text);

    /// "#RRGGBB", or "#RRGGBBAA" unless the colour is opaque.
    std::string ToHex() const;
    Hsv ToHsv() const;
    /// Red in the lowest byte, as textures and vertex buffers store it.
    std::uint32_t ToRgba8() const;
    Vector4 ToVector() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    friend constexpr bool operator==(Color, Color) = default;
    friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend constexpr Color operator*(Color x, float k) { return {x.r * k, x.g * k, x.b * k, x.a * k}; }
};

inline constexpr Color Color::White{1, 1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0, 1};
inline constexpr Color Color::Clear{0, 0, 0, 0};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::Red{1, 0, 0, 1};
inline constexpr Color Color::Green{0, 1, 0, 1};
inline constexpr Color Color::Blue{0, 0, 1, 1};
inline constexpr Color Color::Yellow{1, 0.92f, 0.016f, 1};
inline constexpr Color Color::Cyan{0, 1, 1, 1};
inline constexpr Color Color::Magenta{1, 0, 1, 1};

constexpr Color LerpUnclamped(Color a, Color b, float t) {
    return a + (b - a) * t;
}
constexpr Color Lerp(Color a, Color b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

} // namespace Engine
