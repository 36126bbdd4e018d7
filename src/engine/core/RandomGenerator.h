#pragma once

#include "engine/core/Math.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ranges>
#include <vector>

namespace Engine {

/// A stream of pseudo-random numbers that is the same for a seed on every machine. A copy repeats the stream.
/// Not for secrets.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 0) : _state(seed) {}
    template <std::signed_integral Seed>
    explicit RandomGenerator(Seed seed) : _state(static_cast<std::uint64_t>(seed)) {}

    std::uint64_t NextBits();
    /// From 0 up to but excluding 1.
    double NextDouble();
    /// From 0 to 1, both included.
    float Value();
    /// Includes both ends.
    float Range(float min, float max);
    /// Excludes `max`; gives `min` when the two are equal.
    int Range(int min, int max);
    /// A valid index into `count` elements; 0 when there are none.
    std::size_t Index(std::size_t count);
    bool Chance(float probability);

    Vector2 OnUnitCircle();
    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();
    Vector3 InsideUnitSphere();
    Quaternion Rotation();

    /// The items ordered by a random key each, drawn in their order; equal keys keep that order.
    template <class T>
    std::vector<T> ByRandomKey(const std::vector<T>& items) {
        std::vector<std::pair<int, T>> keyed;
        for (const T& item : items)
            keyed.emplace_back(Range(0, std::numeric_limits<int>::max()), item);
        std::ranges::stable_sort(keyed, {}, &std::pair<int, T>::first);
        std::vector<T> ordered;
        for (auto& [key, item] : keyed)
            ordered.push_back(item);
        return ordered;
    }

    void Shuffle(std::ranges::random_access_range auto&& items) {
        const auto first = std::ranges::begin(items);
        for (auto left = std::ranges::ssize(items); left > 1; --left)
            std::ranges::iter_swap(first + (left - 1), first + Range(0, static_cast<int>(left)));
    }

private:
    std::uint64_t _state;
};

} // namespace Engine
