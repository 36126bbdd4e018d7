/*
 * Stores a flight as scaled integers and plays it back as smooth poses. Add appends three position
 * and four rotation numbers per sample, and the two lists must stay in step, since one index
 * serves both. PositionAt and RotationAt undo the scaling; Evaluate and Tail turn a time into a
 * place between samples by dividing by the interval.
 */
#include "game/levels/markers/FlightRecord.h"

namespace Vostrelin {

void FlightRecord::Describe(Fields& f) {
    f("level", level);
    f("interval", interval);
    f("positionsE2", positionsE2);
    f("rotationsE4", rotationsE4);
    f.Require(std::ssize(rotationsE4) >= 4 * Count(), "every sample needs a rotation");
    f.Require(Count() == 0 || interval > 0, "the interval must be positive");
}

void FlightRecord::Add(const Vector3& position, const Quaternion& rotation) {
    for (const float value : {position.x, position.y, position.z})
        positionsE2.push_back(RoundToInt(value * PositionScale));
    for (const float value : {rotation.x, rotation.y, rotation.z, rotation.w})
        rotationsE4.push_back(RoundToInt(value * RotationScale));
}

Vector3 FlightRecord::PositionAt(int i) const {
    const int* xyz = &positionsE2.at(3 * i);
    return Vector3(xyz[0], xyz[1], xyz[2]) / PositionScale;
}

Quaternion FlightRecord::RotationAt(int i) const {
    const int* xyzw = &rotationsE4.at(4 * i);
    const Vector4 parts(xyzw[0], xyzw[1], xyzw[2], xyzw[3]);
    // Stored as x, y, z, w, but the constructor takes w first. Rounding leaves the length slightly
    // off 1, so it is normalized.
    return glm::normalize(Quaternion(parts.w, parts.x, parts.y, parts.z)); // all zero gives the identity
}

FlightRecord::Sample FlightRecord::Evaluate(float time) const {
    const int last = Count() - 1;
    const float at = std::clamp(time / interval, 0.0f, static_cast<float>(last));
    // Stopping one short of the last sample leaves a pair to blend. With 4 samples 0.5 s apart,
    // time 0.8 gives `at` 1.6, so samples 1 and 2 blend by 0.6; time 9 gives samples 2 and 3 with
    // blend 1. A lone sample blends with itself.
    const int from = std::min(static_cast<int>(at), std::max(last - 1, 0));
    const int to = std::min(from + 1, last);
    const float blend = at - static_cast<float>(from);
    return {Lerp(PositionAt(from), PositionAt(to), blend), Slerp(RotationAt(from), RotationAt(to), blend)};
}

void FlightRecord::Tail(float time, float length, std::vector<Vector3>& points) const {
    points.assign(1, Evaluate(time).position);
    for (int i = std::min(static_cast<int>(time / interval), Count() - 1); i >= 0 && length > 0; --i) {
        const Vector3 earlier = PositionAt(i);
        const float gap = glm::distance(points.back(), earlier);
        // With samples at z 0, 1, 2, 3, a pose at 2.5 and length 2, the points are 2.5, 2, 1 and
        // 0.5. A zero gap is never divided by, as `length` is above 0 here.
        points.push_back(length < gap ? Lerp(points.back(), earlier, length / gap) : earlier);
        length -= gap;
    }
}

} // namespace Vostrelin
