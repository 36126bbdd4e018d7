#pragma once

#include "engine/core/Math.h"

// Plain arithmetic on points and rotations, by the names the game's scripts use.
namespace Vostrelin {

namespace Vector2Extensions {
inline Engine::Vector2 Scaled(Engine::Vector2 source, Engine::Vector2 scale) {
    return source * scale;
}
/// (0, 0) between points at most 1e-5 apart.
inline Engine::Vector2 DirectionTo(Engine::Vector2 from, Engine::Vector2 to) {
    const Engine::Vector2 delta = to - from;
    return Engine::Length(delta) > 1e-5f ? delta / Engine::Length(delta) : Engine::Vector2(0);
}
inline float DistanceTo(Engine::Vector2 from, Engine::Vector2 to) {
    return Engine::Length(to - from);
}
inline float SqrDistanceTo(Engine::Vector2 from, Engine::Vector2 to) {
    return Engine::SqrLength(to - from);
}
inline Engine::Vector2 Abs(Engine::Vector2 v) {
    return glm::abs(v);
}
} // namespace Vector2Extensions

namespace Vector3Extensions {
inline Engine::Vector3 Scaled(Engine::Vector3 source, Engine::Vector3 scale) {
    return source * scale;
}
/// (0, 0, 0) between points at most 1e-5 apart.
inline Engine::Vector3 DirectionTo(Engine::Vector3 from, Engine::Vector3 to) {
    const Engine::Vector3 delta = to - from;
    return Engine::Length(delta) > 1e-5f ? delta / Engine::Length(delta) : Engine::Vector3(0);
}
inline float DistanceTo(Engine::Vector3 from, Engine::Vector3 to) {
    return Engine::Length(to - from);
}
inline float SqrDistanceTo(Engine::Vector3 from, Engine::Vector3 to) {
    return Engine::SqrLength(to - from);
}
inline Engine::Vector3 Abs(Engine::Vector3 v) {
    return glm::abs(v);
}
/// On the ground plane.
inline Engine::Vector3 Flat(Engine::Vector3 source) {
    return {source.x, 0, source.z};
}
} // namespace Vector3Extensions

} // namespace Vostrelin

namespace Vostrelin::QuaternionExtensions {

/// The rotation whose Euler angles, each from 0 to 360 degrees, are `q`'s multiplied axis by axis.
inline Engine::Quaternion Scale(Engine::Quaternion q, Engine::Vector3 scale) {
    const Engine::Vector3 angles = Engine::EulerAngles(q) * scale;
    return Engine::Euler(angles.x, angles.y, angles.z);
}
inline Engine::Quaternion Scale(Engine::Quaternion q, float scale) {
    return Scale(q, Engine::Vector3(scale));
}

} // namespace Vostrelin::QuaternionExtensions
