/*
 * Interpolates whole amounts without a lossy trip through floating point: the fraction becomes an
 * integer, the product is taken in 128 bits, and the division cuts it down.
 */
#include "game/common/MathExtensions.h"

#include "engine/core/Math.h"
#include "engine/core/NumberFormat.h"

namespace Vostrelin::MathExtensions {
namespace {

/// `amount` x `t` for 0 < t < 1, rounded down.
uint64_t Scale(uint64_t amount, float t) {
    constexpr uint64_t One = 1'000'000'000'000'000'000;
    std::string digits = Engine::FormatNumber(t, "F18");
    // Without the point the digits read as `t` times `One`: 0.25 gives 250000000000000000, so an
    // amount of 10 scales to 2.5, cut to 2.
    std::erase(digits, '.');
    return static_cast<uint64_t>(__uint128_t{amount} * std::stoull(digits) / One);
}

} // namespace

uint64_t Lerp(uint64_t start, uint64_t end, float t) {
    if (t >= 1) return end;
    // The smaller end is subtracted from the larger, so the unsigned difference cannot wrap.
    if (t > 0) return end >= start ? start + Scale(end - start, t) : start - Scale(start - end, t);
    return start;
}

float InverseLerp(uint64_t a, uint64_t b, uint64_t value) {
    const auto from = [a](uint64_t to) { return static_cast<double>(__int128_t{to} - a); };
    return a == b ? 0 : static_cast<float>(from(value) / from(b));
}

double RoundToDecimals(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return Engine::RoundHalfEven(value * scale) / scale;
}

} // namespace Vostrelin::MathExtensions
