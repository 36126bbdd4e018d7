/*
 * Builds a symmetrical bar from its left half and finds the segment at a position.
 */
#include "game/economy/rewards/rv/MultiplierBarModel.h"

namespace Vostrelin {

MultiplierBarModel::MultiplierBarModel(const std::vector<MultiplierZone>& halfZones) {
    const int middle = static_cast<int>(halfZones.size()) - 1;
    float total = 0;
    for (int i = 0; i <= 2 * middle; ++i) {
        // Three zones give the indices 0, 1, 2, 1, 0: the middle appears once.
        const int zone = middle - std::abs(i - middle);
        const float start = total;
        total += std::max(halfZones[zone].Width, MinWidthPercent);
        _segments.push_back({start, total, halfZones[zone].Value, zone});
    }
    // Widths of 25 and 25 make three segments, ending at 1/3, 2/3 and 1.
    for (Segment& segment : _segments) {
        segment.Start /= total;
        segment.End /= total;
    }
    if (_segments.empty()) _segments.push_back({0, 1, 1, 0});
}

const MultiplierBarModel::Segment& MultiplierBarModel::SegmentAt(float pos01) const {
    // Positions below 0 give the first segment, those beyond the end the last.
    const auto found = std::ranges::find_if(_segments, [pos01](const Segment& s) { return s.End >= pos01; });
    return found == _segments.end() ? _segments.back() : *found;
}

} // namespace Vostrelin
