/*
 * Turns a 64-bit counter into numbers, points and rotations. All draws end in `NextBits`, which
 * moves the state on, so the number and order of draws in a method decide what a seed reproduces
 * afterwards.
 */
#include "engine/core/RandomGenerator.h"

namespace Engine {

// SplitMix64: neighbouring seeds give unrelated streams, which matters because many are derived from an index.
std::uint64_t RandomGenerator::NextBits() {
    std::uint64_t bits = _state += 0x9E3779B97F4A7C15u;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9u;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EBu;
    return bits ^ bits >> 31;
}

double RandomGenerator::NextDouble() {
    return static_cast<double>(NextBits() >> 11) * 0x1p-53;
}
float RandomGenerator::Value() {
    // Divides 24 bits by the largest 24-bit number, so that the top draw gives exactly 1.
    return static_cast<float>(NextBits() >> 40) / 0xFFFFFF;
}
float RandomGenerator::Range(float min, float max) {
    return std::lerp(min, max, Value());
}

int RandomGenerator::Range(int min, int max) {
    // The difference of two ints may not fit an int. A `max` below `min` counts down: Range(5, 2)
    // gives 5, 4 or 3.
    const std::int64_t span = std::int64_t{max} - min;
    const auto steps = static_cast<std::int64_t>(Index(static_cast<std::size_t>(std::abs(span))));
    return static_cast<int>(span < 0 ? min - steps : min + steps);
}

std::size_t RandomGenerator::Index(std::size_t count) {
    return static_cast<std::size_t>(NextDouble() * static_cast<double>(count));
}

bool RandomGenerator::Chance(float probability) {
    return NextDouble() < probability;
}

Vector2 RandomGenerator::OnUnitCircle() {
    const float angle = Range(0.0f, 2 * Pi);
    return {std::cos(angle), std::sin(angle)};
}

Vector2 RandomGenerator::InsideUnitCircle() {
    // The root spreads points evenly by area: a quarter of the draws fall within half the radius.
    const float radius = std::sqrt(Value());
    return OnUnitCircle() * radius;
}

Vector3 RandomGenerator::OnUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    return {OnUnitCircle() * std::sqrt(1 - z * z), z};
}

Vector3 RandomGenerator::InsideUnitSphere() {
    const float radius = std::cbrt(Value());
    return OnUnitSphere() * radius;
}

Quaternion RandomGenerator::Rotation() {
    const float share = Value();
    // The squares of the four components add up to share + (1 - share) = 1, a unit quaternion.
    const Vector2 a = OnUnitCircle() * std::sqrt(share);
    const Vector2 b = OnUnitCircle() * std::sqrt(1 - share);
    return {a.x, a.y, b.x, b.y};
}

} // namespace Engine
