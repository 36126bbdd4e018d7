#pragma once

#include "engine/core/Color.h"

#include <vector>

namespace Engine {

class Fields;

enum class SkylineShape { Peaks, Hills, Towers, Mesas };

/// A ring of far silhouettes that rise out of the haze.
struct Skyline {
    SkylineShape shape = SkylineShape::Peaks;
    Color color = Color::FromRgb(0x9bbdec);
    Color cap = Color::Clear; ///< snow on peaks, grass on mesas
    float height = 11;        ///< of the tallest, in degrees
    int count = 26;           ///< all the way round

    bool operator==(const Skyline&) const = default;
    void Describe(Fields& f);
};

/// What lies behind everything. While there is fog, the horizon takes the fog's colour.
struct Sky {
    /// In degrees: silhouettes stand a little below the horizon, because courses run downhill. Below it the sky is
    /// the haze alone.
    static constexpr float SkylineBase = -3;

    Color zenith = Color::FromRgb(0x2f8ff5);
    Color middle = Color::FromRgb(0x6cbcff);
    Color horizon = Color::FromRgb(0xd3ecff);
    Color cloudColor = Color::White;
    int clouds = 70;
    int stars = 0;
    int seed = 1;
    /// From the farthest to the nearest.
    std::vector<Skyline> skylines{{.cap = Color::FromRgb(0xf4faff)},
                                  {.shape = SkylineShape::Hills, .color = Color::FromRgb(0x9fd4b4), .height = 4}};

    bool operator==(const Sky&) const = default;
    void Describe(Fields& f);
};

} // namespace Engine
