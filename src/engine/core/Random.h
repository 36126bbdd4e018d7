#pragma once

#include "engine/core/RandomGenerator.h"

/// Draws from the running game's shared generator, which starts from the run's seed. See RandomGenerator for the
/// ranges.
namespace Engine::Random {

RandomGenerator& Shared();
/// A generator of its own, for a part whose draws must leave the shared stream as it is: its seed comes from a second
/// sequence that starts from the run's seed, so a run repeats it.
RandomGenerator NewStream();

inline float Value() {
    return Shared().Value();
}
inline float Range(float min, float max) {
    return Shared().Range(min, max);
}
inline int Range(int min, int max) {
    return Shared().Range(min, max);
}
inline std::size_t Index(std::size_t count) {
    return Shared().Index(count);
}
inline bool Chance(float probability) {
    return Shared().Chance(probability);
}
inline Vector2 InsideUnitCircle() {
    return Shared().InsideUnitCircle();
}
inline Vector3 OnUnitSphere() {
    return Shared().OnUnitSphere();
}
inline Vector3 InsideUnitSphere() {
    return Shared().InsideUnitSphere();
}
inline Quaternion Rotation() {
    return Shared().Rotation();
}

} // namespace Engine::Random
