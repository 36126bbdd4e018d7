#pragma once

#include <cstdint>

/// Rounding, and interpolation between whole numbers too large for a double, such as coin amounts.
namespace Vostrelin::MathExtensions {

/// Exact, with `t` taken as the decimal that it was written as and clamped to 0..1. The step is rounded towards
/// `start`.
uint64_t Lerp(uint64_t start, uint64_t end, float t);
/// The same interpolation, under the name the progression tables use: `a` up to t = 0, `b` from t = 1.
inline uint64_t LerpUlongDecimal(uint64_t a, uint64_t b, float t) {
    return Lerp(a, b, t);
}
/// Not clamped; 0 when the ends are equal.
float InverseLerp(uint64_t a, uint64_t b, uint64_t value);

/// Halves go to the even neighbour.
double RoundToDecimals(double value, int decimals);

} // namespace Vostrelin::MathExtensions
