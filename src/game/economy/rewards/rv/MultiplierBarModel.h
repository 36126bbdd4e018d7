#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

struct MultiplierZone {
    float Width = 25; ///< relative to the other zones
    float Value = 1.5f;

    void Describe(Fields& f) {
        f("width", Width);
        f("value", Value);
    }
};

/// The whole multiplier bar, mirrored from the zones of its left half; the last of those is its middle.
class MultiplierBarModel {
public:
    static constexpr float MinWidthPercent = 1;

    struct Segment {
        float Start, End, Value;
        int ZoneIndex;
    };

    explicit MultiplierBarModel(const std::vector<MultiplierZone>& halfZones = {});

    /// Never empty.
    const std::vector<Segment>& Segments() const { return _segments; }
    /// A boundary belongs to the segment that ends there.
    const Segment& SegmentAt(float pos01) const;
    float Resolve(float pos01) const { return SegmentAt(pos01).Value; }

private:
    std::vector<Segment> _segments;
};

} // namespace Vostrelin
