#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Of length 1, or zero between points that coincide.
inline Vector2 DirectionTo(Vector2 from, Vector2 to) {
    return Normalized(to - from);
}
inline Vector3 DirectionTo(Vector3 from, Vector3 to) {
    return Normalized(to - from);
}
inline float SqrDistanceTo(Vector2 from, Vector2 to) {
    return SqrLength(to - from);
}
inline float SqrDistanceTo(Vector3 from, Vector3 to) {
    return SqrLength(to - from);
}
inline Vector3 Flat(Vector3 source) {
    return WithY(source, 0);
}

namespace QuaternionExtensions {

/// Multiplies the Euler angles, each taken in 0..360.
inline Quaternion Scale(Quaternion rotation, Vector3 scale) {
    return Euler(EulerAngles(rotation) * scale);
}
inline Quaternion Scale(Quaternion rotation, float scale) {
    return Scale(rotation, Vector3(scale));
}

} // namespace QuaternionExtensions
} // namespace Vostrelin
