#pragma once

#include <array>
#include <cstdint>

namespace Engine {

/// A subtractive generator over 55 numbers, seeded with a 32-bit integer: a stream that a saved seed must repeat
/// exactly on every machine, such as a season's simulated rivals. Not for secrets.
class SeededRandom {
public:
    explicit SeededRandom(std::int32_t seed);

    /// From `min` up to but excluding `max`; `min` when the two are equal.
    std::int32_t NextInt(std::int32_t min, std::int32_t max);
    /// From 0 up to but excluding `max`.
    std::int32_t NextInt(std::int32_t max);
    /// From 0 up to but excluding 1.
    double NextDouble();

private:
    std::int32_t InternalSample();
    double SampleForLargeRange();

    std::array<std::int32_t, 56> _seedArray{};
    int _next = 0;
    int _nextPrime = 21;
};

} // namespace Engine
