#pragma once

#include "engine/core/Curve.h"
#include "engine/core/Math.h"

#include <array>
#include <string>

namespace Engine {

enum class ClipProperty { Position, Rotation, Scale, Size, Shape, Alpha, Color, Fill, Active };

/// One property of one node over the length of a clip.
struct ClipTrack {
    /// One component of the value: keys, with a sine on top.
    struct Signal {
        Curve base;
        float wave = 0, cycles = 1, phase = 0;
    };

    std::string node;      ///< ".", a path, or the name of a descendant.
    bool optional = false; ///< The node, or what the property needs on it, may be missing.
    ClipProperty property = ClipProperty::Position;
    std::string shape;
    std::array<Signal, 4> signals;

    /// The value that leaves a relative property at rest.
    float Neutral() const { return property == ClipProperty::Scale ? 1 : 0; }
    Vector4 Sample(float seconds, float clipLength) const;
};

/// Reads a clip's "tracks". The keys of a looping clip flow across its seam.
std::vector<ClipTrack> ReadClipTracks(const Reader& reader, bool loop);

} // namespace Engine
