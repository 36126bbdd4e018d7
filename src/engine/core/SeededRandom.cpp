/*
 * Fills a table of 55 numbers from the seed, then makes each new number by subtracting two entries
 * and storing the result over the first. The order of the mixing steps and the wrapping arithmetic
 * are part of the stream. Draws scale `InternalSample`; a range wider than `Big` uses two samples
 * and so moves the stream further than a narrow one.
 */
#include "engine/core/SeededRandom.h"

#include <cstdlib>
#include <limits>

namespace Engine {

namespace {
constexpr std::int32_t Big = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t SeedBase = 161803398;

/// Seeds far from the base step outside the 32-bit range while the table is mixed; the stream wraps there.
std::int32_t WrappingDifference(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
} // namespace

SeededRandom::SeededRandom(std::int32_t seed) {
    // The smallest integer has no positive counterpart, so `abs` would overflow. A seed and its
    // negative give the same stream.
    const std::int32_t magnitude = seed == std::numeric_limits<std::int32_t>::min() ? Big : std::abs(seed);
    std::int32_t mj = SeedBase - magnitude;
    _seedArray[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so the places 21, 42, 8, 29 and so on cover 1 to 54 once
        // each. Index 0 stays unused.
        const int ii = 21 * i % 55;
        _seedArray[static_cast<size_t>(ii)] = mk;
        mk = WrappingDifference(mj, mk);
        if (mk < 0) mk += Big;
        mj = _seedArray[static_cast<size_t>(ii)];
    }
    for (int pass = 1; pass < 5; ++pass)
        for (int i = 1; i < 56; ++i) {
            std::int32_t& value = _seedArray[static_cast<size_t>(i)];
            // The partner lies 31 places on, wrapping within 1 to 55: place 1 uses 32, and place
            // 25 uses 1.
            value = WrappingDifference(value, _seedArray[static_cast<size_t>(1 + (i + 30) % 55)]);
            if (value < 0) value += Big;
        }
}

std::int32_t SeededRandom::InternalSample() {
    if (++_next >= 56) _next = 1;
    if (++_nextPrime >= 56) _nextPrime = 1;
    std::int32_t value =
        WrappingDifference(_seedArray[static_cast<size_t>(_next)], _seedArray[static_cast<size_t>(_nextPrime)]);
    // A difference of exactly `Big` would make `NextDouble` return 1.
    if (value == Big) --value;
    if (value < 0) value += Big;
    _seedArray[static_cast<size_t>(_next)] = value;
    return value;
}

double SeededRandom::NextDouble() {
    return InternalSample() * (1.0 / Big);
}

double SeededRandom::SampleForLargeRange() {
    std::int32_t sample = InternalSample();
    // The second sample only picks the sign. Shifting by `Big` - 1 then gives 0 to 2 * `Big` - 2,
    // and the divisor is one more, so the result stays below 1.
    if (InternalSample() % 2 == 0) sample = -sample;
    double value = sample;
    value += Big - 1;
    value /= 2.0 * Big - 1;
    return value;
}

std::int32_t SeededRandom::NextInt(std::int32_t min, std::int32_t max) {
    const std::int64_t range = std::int64_t{max} - min;
    // Returns before drawing, so an empty range leaves the stream where it was.
    if (range <= 0) return min;
    if (range <= Big) return static_cast<std::int32_t>(NextDouble() * static_cast<double>(range)) + min;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(SampleForLargeRange() * static_cast<double>(range)) +
                                     min);
}

std::int32_t SeededRandom::NextInt(std::int32_t max) {
    if (max <= 0) return 0;
    return static_cast<std::int32_t>(NextDouble() * max);
}

} // namespace Engine
