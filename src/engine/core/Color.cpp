/*
 * Converts colours between float channels, text, packed bytes and hue, saturation and value. Text
 * is read either as hex digits or as an exact name from a table, and gives no colour when it is
 * neither. Both byte outputs, ToHex and ToRgba8, go through the same clamping and rounding, so
 * they agree on each channel.
 */
#include "engine/core/Color.h"

#include "engine/core/Palette.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace Engine {
namespace {

constexpr std::pair<std::string_view, Color> NamedColors[] = {
    {"white", Color::White},   {"black", Color::Black},         {"clear", Color::Clear}, {"gray", Color::Gray},
    {"red", Color::Red},       {"green", Color::Green},         {"blue", Color::Blue},   {"yellow", Color::Yellow},
    {"cyan", Color::Cyan},     {"magenta", Color::Magenta},     {"ink", Palette::Ink},   {"paper", Palette::Paper},
    {"inset", Palette::Inset}, {"disabled", Palette::Disabled}, {"gold", Palette::Gold},
};

/// Rounds half to even, and takes NaN for 0. It runs for every channel of every vertex of a mesh that changes every
/// frame, so it rounds inline, as adding and taking away 2^23 does for any number from 0 to 2^23 (a call of
/// `nearbyint` costs more than the rest).
std::uint32_t ToByte(float channel) {
    constexpr float Rounding = 8388608; // 2^23: the sum keeps no fraction
    const float scaled = Clamp01(channel) * 255;
    // The comparison is false for NaN, which must not reach the integer conversion. The sum has to
    // be done before the subtraction: 127.5 becomes 8388736 and then 128.
    return scaled >= 0 ? static_cast<std::uint32_t>(scaled + Rounding - Rounding) : 0;
}

std::optional<Color> ParseDigits(std::string_view digits) {
    const bool isShort = digits.size() == 3 || digits.size() == 4;
    if (!isShort && digits.size() != 6 && digits.size() != 8) return std::nullopt;
    const std::size_t width = isShort ? 1 : 2;
    // Alpha starts at 255, so three-channel text gives an opaque colour.
    std::array<int, 4> bytes{255, 255, 255, 255};
    for (std::size_t i = 0; i * width < digits.size(); ++i) {
        const char* first = digits.data() + i * width;
        std::uint8_t value = 0;
        // Parsing must stop exactly at the end of the channel, which rejects "1g" as well as "g1".
        if (std::from_chars(first, first + width, value, 16).ptr != first + width) return std::nullopt;
        // Multiplying by 0x11 doubles a single digit: A becomes AA.
        bytes[i] = isShort ? value * 0x11 : value;
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

} // namespace

Color Color::FromHsv(Hsv hsv, float alpha) {
    const auto channel = [&](float sectorOffset) {
        // Each channel is the same trapezoid, shifted. For hue 0, red's sector is 5, giving the
        // full v, while green's 3 and blue's 1 both give v * (1 - s).
        const float sector = Repeat(sectorOffset + hsv.h * 6, 6);
        return hsv.v * (1 - hsv.s * Clamp01(std::min(sector, 4 - sector)));
    };
    return {channel(5), channel(3), channel(1), alpha};
}

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.starts_with('#')) return ParseDigits(text.substr(1));
    for (const auto& [name, color] : NamedColors)
        if (name == text) return color;
    return std::nullopt;
}

std::string Color::ToHex() const {
    const std::string rgb = fmt::format("#{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b));
    // Opacity is judged on the rounded byte, so an alpha of 0.999 also gives the short form.
    return ToByte(a) == 255 ? rgb : fmt::format("{}{:02X}", rgb, ToByte(a));
}

Hsv Color::ToHsv() const {
    const float value = std::max({r, g, b});
    const float chroma = value - std::min({r, g, b});
    // Greys and black have no hue, and would divide by zero below.
    if (chroma == 0 || value == 0) return {0, 0, value};
    float sector = 4 + (r - g) / chroma;
    if (value == r)
        sector = (g - b) / chroma;
    else if (value == g)
        sector = 2 + (b - r) / chroma;
    // Red's sector can be negative: magenta gives -1, which wraps to a hue of 5/6.
    return {Repeat(sector / 6, 1), chroma / value, value};
}

std::uint32_t Color::ToRgba8() const {
    return ToByte(r) | ToByte(g) << 8 | ToByte(b) << 16 | ToByte(a) << 24;
}

} // namespace Engine
