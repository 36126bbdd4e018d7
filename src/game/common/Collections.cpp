/*
 * Steps through, builds and searches lists of numbers, and draws random numbers from two separate
 * sources. The closest-value searches share one linear scan and differ only in how they measure
 * distance. `CircularIteration` keeps its place in the caller's index, while `OwnRandom` hands
 * every caller the same generator.
 */
#include "game/common/Collections.h"

#include <chrono>
#include <cmath>
#include <cstring>

namespace Vostrelin::ListExtensions {
namespace {

template <class T, class Distance>
int ClosestIndex(const std::vector<T>& steps, Distance distance) {
    int best = 0;
    // An empty list throws `std::out_of_range` here, so no index is returned for it.
    auto bestDistance = distance(steps.at(0));
    for (int index = 1; index < std::ssize(steps); ++index)
        if (const auto d = distance(steps[static_cast<size_t>(index)]); d < bestDistance) {
            best = index;
            bestDistance = d;
        }
    return best;
}

} // namespace

int CircularIteration(const std::vector<int>& steps, int& currentIndex) {
    if (steps.empty()) throw std::invalid_argument("List of steps cannot be empty.");
    const int count = static_cast<int>(steps.size());
    currentIndex %= count;
    // The remainder keeps its sign: with three steps, -1 stays -1 and throws, while 4 has become
    // 1.
    if (currentIndex < 0) throw std::out_of_range("Index was out of range.");
    const int step = steps[static_cast<size_t>(currentIndex)];
    currentIndex = (currentIndex + 1) % count;
    return step;
}

std::vector<int> GenerateSteps(int min, int max, int numSteps) {
    if (max < min) throw std::invalid_argument("Max must be greater than or equal to min.");
    if (min == max) return {max};
    if (numSteps < 2) throw std::invalid_argument("Number of steps must be at least 2.");
    // Wide enough for the whole span of int, which would overflow it.
    const int64_t range = int64_t{max} - min;
    // No more steps than the range has whole numbers: 0 to 3 with ten wanted gives four, at width
    // 1.
    const int64_t count = std::min<int64_t>(numSteps, range + 1);
    const double width = static_cast<double>(range) / static_cast<double>(count - 1);
    std::vector<int> steps;
    for (int64_t i = 0; i < count; ++i)
        steps.push_back(static_cast<int>(std::nearbyint(min + i * width)));
    return steps;
}

int FindClosestIndex(const std::vector<int>& steps, int targetIndex) {
    return FindClosestIndexByValue(steps, targetIndex);
}

int FindClosestIndexByValue(const std::vector<int>& steps, int targetValue) {
    return ClosestIndex(steps, [targetValue](int step) { return std::abs(int64_t{step} - targetValue); });
}

// Takes the smaller from the larger, since an unsigned difference below zero would wrap to a huge
// distance.
int FindClosestIndexByValue(const std::vector<uint64_t>& steps, uint64_t targetValue) {
    return ClosestIndex(
        steps, [targetValue](uint64_t step) { return step > targetValue ? step - targetValue : targetValue - step; });
}

RandomGenerator& OwnRandom() {
    static RandomGenerator random(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return random;
}

} // namespace Vostrelin::ListExtensions

namespace Vostrelin::EnumerableExtensions {

int SecureRange(int min, int max) {
    // Also keeps the modulo below from dividing by zero.
    if (max <= min) return min;
    const std::string bytes = Crypto::RandomBytes(sizeof(uint64_t));
    uint64_t bits = 0;
    std::memcpy(&bits, bytes.data(), sizeof bits);
    // Widened before subtracting, since the span from `INT_MIN` to `INT_MAX` does not fit an
    // `int`.
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(bits % span));
}

} // namespace Vostrelin::EnumerableExtensions
