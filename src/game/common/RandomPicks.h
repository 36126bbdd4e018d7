#pragma once

#include "engine/core/Random.h"
#include "game/common/Collections.h"

// Picks from lists, drawn from the game's seeded generator. To shuffle, use `Random::Shared().Shuffle(list)`.
namespace Vostrelin {

/// Throws for an empty list.
template <class T>
T GetRandom(const std::vector<T>& values, Engine::RandomGenerator& random = Engine::Random::Shared()) {
    if (values.empty())
        throw std::invalid_argument("[$EnumerableExtensions] GetRandom: values cannot be Empty or Null");
    return values[random.Index(values.size())];
}

/// The default value when nothing satisfies the predicate.
template <class T>
T GetRandom(std::vector<T> values, std::predicate<const T&> auto predicate) {
    std::erase_if(values, std::not_fn(predicate));
    return values.empty() ? T{} : GetRandom(values);
}

/// Every distinct value that is not excluded is equally likely.
template <class T>
T GetRandom(const std::vector<T>& values, const std::vector<T>& excludes) {
    std::vector<T> allowed = DistinctBy(values, std::identity());
    RemoveRange(allowed, excludes);
    return GetRandom(allowed);
}

/// An index, each as likely as its weight; the first when the weights add up to nothing. Throws for an empty list.
size_t GetRandomWeightedIndex(const std::vector<float>& weights);

template <class T>
T GetRandomWithWeights(const std::vector<T>& values, auto weightOf) {
    std::vector<float> weights;
    for (const T& value : values)
        weights.push_back(static_cast<float>(std::invoke(weightOf, value)));
    return values[GetRandomWeightedIndex(weights)];
}

/// Up to `count` elements in random order, no position twice.
template <class T>
std::vector<T> TakeRandom(std::vector<T> values, int count) {
    Engine::Random::Shared().Shuffle(values);
    TrimToCount(values, count);
    return values;
}

} // namespace Vostrelin
