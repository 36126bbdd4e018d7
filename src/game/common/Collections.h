#pragma once

#include "engine/core/Crypto.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ranges>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// What the game asks of lists and maps beyond `std::ranges`.
namespace Vostrelin {

using namespace Engine;

bool Contains(const std::ranges::range auto& values, const auto& value) {
    return std::ranges::find(values, value) != std::ranges::end(values);
}

/// The first entry whose `member` equals `key`, or null.
template <std::ranges::range Entries>
auto* FindBy(Entries& entries, const auto& key, auto member) {
    const auto found = std::ranges::find(entries, key, member);
    return found == std::ranges::end(entries) ? nullptr : &*found;
}

/// Like `FindBy`, but appends a default entry with that key when there is none.
auto& FindOrAddBy(auto& entries, const auto& key, auto member) {
    if (auto* found = FindBy(entries, key, member)) return *found;
    auto& added = entries.emplace_back();
    added.*member = key;
    return added;
}

/// False when the list already holds the value.
bool AddDistinct(auto& list, const auto& value) {
    if (Contains(list, value)) return false;
    list.push_back(value);
    return true;
}

/// False when the list does not hold the value.
bool RemoveFirst(auto& list, const auto& value) {
    const auto found = std::ranges::find(list, value);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

/// Steps through lists, finds the closest entry, and adds or removes ranges. Errors are `std::invalid_argument` and
/// `std::out_of_range`.
namespace ListExtensions {

/// The step at `currentIndex`, which then moves on by one, back to the first after the last.
int CircularIteration(const std::vector<int>& steps, int& currentIndex);
/// `numSteps` whole numbers from `min` to `max`, evenly spaced and never two alike.
std::vector<int> GenerateSteps(int min, int max, int numSteps);
/// Of the element nearest in value; a tie keeps the earlier.
int FindClosestIndex(const std::vector<int>& steps, int targetIndex);
int FindClosestIndexByValue(const std::vector<int>& steps, int targetValue);
int FindClosestIndexByValue(const std::vector<uint64_t>& steps, uint64_t targetValue);

template <class T>
int GetMirrorIndex(const std::vector<T>& array, int index) {
    if (index < 0 || index >= std::ssize(array)) throw std::invalid_argument("Index is out of range.");
    return static_cast<int>(array.size()) - index - 1;
}

/// For each value of `range`, the first equal element goes.
template <class T>
void RemoveRange(std::vector<T>& values, const std::ranges::range auto& range) {
    for (const auto& value : range)
        RemoveFirst(values, value);
}

/// Each value of `range` that the list does not hold yet, in order.
template <class T>
void AddRangeDistinct(std::vector<T>& list, const std::ranges::range auto& range) {
    for (const auto& value : range)
        AddDistinct(list, value);
}

/// True when the list was longer than `count` and has been cut to it.
template <class T>
bool TrimToCount(std::vector<T>& values, int count) {
    const auto kept = static_cast<size_t>(std::max(count, 0));
    if (values.size() <= kept) return false;
    values.resize(kept);
    return true;
}

/// The lists' own stream: seeded from the clock at first use, never again, and apart from the game's.
RandomGenerator& OwnRandom();

/// Fisher–Yates, from the end.
template <class T>
void Shuffle(std::vector<T>& source, RandomGenerator& random = OwnRandom()) {
    for (size_t n = source.size(); n > 1;) {
        const size_t k = random.Index(n--);
        std::swap(source[k], source[n]);
    }
}

/// Returns the list.
template <class T>
std::vector<T>& Swap(std::vector<T>& list, int indexA, int indexB) {
    std::swap(list.at(static_cast<size_t>(indexA)), list.at(static_cast<size_t>(indexB)));
    return list;
}

} // namespace ListExtensions

/// Picks and tests over any range. Single picks draw from the game's seeded generator, or from one given; the takes
/// from the system's secure source, and the shuffles from streams of their own.
namespace EnumerableExtensions {

/// From the operating system's secure source: `min` up to but excluding `max`; `min` when the two are equal.
int SecureRange(int min, int max);

/// The first element of each key, in order, met as the result is walked: each walk reads the source afresh and asks
/// `keyOf` again, with keys of its own.
template <std::ranges::view Source, class KeyOf>
class DistinctByRange {
    using Base = std::ranges::iterator_t<const Source>;
    using End = std::ranges::sentinel_t<const Source>;
    using Key = std::decay_t<std::invoke_result_t<const KeyOf&, std::ranges::range_reference_t<const Source>>>;

public:
    class Iterator {
    public:
        using value_type = std::ranges::range_value_t<const Source>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(Base at, End end, const KeyOf& keyOf)
            : _at(std::move(at)), _end(std::move(end)), _keyOf(&keyOf), _seen(std::make_shared<std::set<Key>>()) {
            SkipSeen();
        }

        decltype(auto) operator*() const { return *_at; }
        Iterator& operator++() {
            ++_at;
            SkipSeen();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return _at == _end; }

    private:
        void SkipSeen() {
            while (_at != _end && !_seen->insert((*_keyOf)(*_at)).second)
                ++_at;
        }

        Base _at{};
        End _end{};
        const KeyOf* _keyOf = nullptr;
        std::shared_ptr<std::set<Key>> _seen;
    };

    DistinctByRange(Source source, KeyOf keyOf) : _source(std::move(source)), _keyOf(std::move(keyOf)) {}

    Iterator begin() const { return {std::ranges::begin(_source), std::ranges::end(_source), _keyOf}; }
    std::default_sentinel_t end() const { return {}; }

private:
    Source _source;
    KeyOf _keyOf;
};

/// Nothing is read until the result is walked. A list held by the caller is read where it stands; a temporary is
/// kept.
template <std::ranges::viewable_range R, class KeyOf>
auto DistinctBy(R&& source, KeyOf keyOf) {
    return DistinctByRange<std::views::all_t<R>, KeyOf>(std::views::all(std::forward<R>(source)), std::move(keyOf));
}

bool IsEmpty(const std::ranges::range auto& values) {
    return std::ranges::begin(values) == std::ranges::end(values);
}
/// A missing list counts as empty.
template <std::ranges::range R>
bool IsNullOrEmpty(const R* values) {
    return !values || IsEmpty(*values);
}
bool None(const std::ranges::range auto& source) {
    return IsEmpty(source);
}
bool None(const std::ranges::range auto& source, auto predicate) {
    return std::ranges::none_of(source, predicate);
}
/// Wraps past 2^64 rather than fail.
uint64_t Sum(const std::ranges::range auto& source, auto selector) {
    uint64_t sum = 0;
    for (const auto& value : source)
        sum += static_cast<uint64_t>(selector(value));
    return sum;
}

inline constexpr const char* EmptyValues = "[$EnumerableExtensions] GetRandom: values cannot be Empty or Null";

/// Each position equally likely. Throws for an empty range.
template <std::ranges::range R>
auto GetRandom(const R& values, RandomGenerator& externalRandom = Random::Shared()) {
    const std::vector<std::ranges::range_value_t<R>> copy(std::ranges::begin(values), std::ranges::end(values));
    if (copy.empty()) throw std::invalid_argument(EmptyValues);
    return copy[externalRandom.Index(copy.size())];
}
/// Among the elements that pass; the type's default when none does.
template <std::ranges::range R, std::predicate<std::ranges::range_reference_t<const R>> P>
auto GetRandom(const R& values, P predicate) {
    std::vector<std::ranges::range_value_t<R>> passing;
    for (const auto& value : values)
        if (predicate(value)) passing.push_back(value);
    return passing.empty() ? std::ranges::range_value_t<R>{} : passing[Random::Index(passing.size())];
}
/// Each distinct value not excluded equally likely, however often it repeats.
template <std::ranges::range R>
auto GetRandomExcluding(const R& values, const std::vector<std::ranges::range_value_t<R>>& excludes) {
    std::vector<std::ranges::range_value_t<R>> left;
    for (const auto& value : values)
        if (!Contains(excludes, value)) AddDistinct(left, value);
    return GetRandom(left);
}
/// Up to `count` different positions, in the order drawn; all of them, shuffled, when `count` reaches the length.
template <std::ranges::range R>
auto GetRandom(const R& values, int count) {
    std::vector<std::ranges::range_value_t<R>> copy(std::ranges::begin(values), std::ranges::end(values));
    const auto wanted = static_cast<size_t>(std::max(count, 0));
    if (wanted >= copy.size()) {
        ListExtensions::Shuffle(copy);
        return copy;
    }
    std::vector<std::ranges::range_value_t<R>> picks;
    while (picks.size() < wanted) {
        const size_t index = Random::Index(copy.size());
        picks.push_back(copy[index]);
        copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return picks;
}
/// `count` draws among the elements that pass, each on its own: repeats and defaults are possible.
template <std::ranges::range R, std::predicate<std::ranges::range_reference_t<const R>> P>
auto GetRandom(const R& values, int count, P predicate) {
    std::vector<std::ranges::range_value_t<R>> picks;
    for (int i = 0; i < count; ++i)
        picks.push_back(GetRandom(values, predicate));
    return picks;
}
/// From position `indexFrom` to the last.
template <std::ranges::range R>
auto GetRandomFromIndex(const R& values, int indexFrom) {
    const std::vector<std::ranges::range_value_t<R>> copy(std::ranges::begin(values), std::ranges::end(values));
    if (indexFrom < 0 || indexFrom >= std::ssize(copy))
        throw std::out_of_range("[$EnumerableExtensions] GetRandomFromIndex:index out of range in values ");
    return copy[static_cast<size_t>(Random::Range(indexFrom, static_cast<int>(copy.size())))];
}
/// The same for a list that may be missing.
template <std::ranges::range R>
auto GetRandomFromIndex(const R* values, int indexFrom) {
    if (!values)
        throw std::invalid_argument("[$EnumerableExtensions] GetRandomFromIndex: values cannot be Empty or Null");
    return GetRandomFromIndex(*values, indexFrom);
}
/// By weight; with no weight at all, the first, and a warning.
template <class T>
T GetRandomWithWeights(const std::vector<std::pair<T, float>>& values) {
    if (values.empty())
        throw std::invalid_argument("[$EnumerableExtensions] GetRandomWithWeights: values cannot be Empty or Null");
    float total = 0;
    for (const auto& [item, weight] : values)
        total += weight;
    if (total <= 0) {
        Log::Warning("[${}] {}: Total weight is {}, returned first item", "EnumerableExtensions",
                     "GetRandomWithWeights", total);
        return values.front().first;
    }
    float left = Random::Range(0.0f, total);
    for (const auto& [item, weight] : values)
        if ((left -= weight) <= 0) return item;
    Log::Error("[$EnumerableExtensions] GetRandomWithWeights: Unexpected error occurred while selecting a weighted "
               "random item");
    return values.front().first;
}
template <std::ranges::range R, class W>
auto GetRandomWithWeights(const R& values, W weightSelector) {
    std::vector<std::pair<std::ranges::range_value_t<R>, float>> weighted;
    for (const auto& value : values)
        weighted.emplace_back(value, static_cast<float>(weightSelector(value)));
    return GetRandomWithWeights(weighted);
}
/// At most `count` different positions, in random order (a partial Fisher–Yates shuffle).
template <std::ranges::range R>
auto TakeRandom(const R& source, int count) {
    std::vector<std::ranges::range_value_t<R>> copy(std::ranges::begin(source), std::ranges::end(source));
    const size_t taken = std::min(copy.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < taken; ++i)
        std::swap(copy[i], copy[static_cast<size_t>(SecureRange(static_cast<int>(i), static_cast<int>(copy.size())))]);
    copy.resize(taken);
    return copy;
}
/// Every element once, in a new order at each call: ordered by a fresh random identifier each.
template <std::ranges::range R>
auto Shuffle(const R& source) {
    std::vector<std::pair<std::string, std::ranges::range_value_t<R>>> keyed;
    for (const auto& value : source)
        keyed.emplace_back(Crypto::NewGuid(), value);
    std::ranges::stable_sort(keyed, {}, &decltype(keyed)::value_type::first);
    std::vector<std::ranges::range_value_t<R>> ordered;
    for (auto& [key, value] : keyed)
        ordered.push_back(std::move(value));
    return ordered;
}
/// `count` draws over every position; nothing from an empty range.
template <std::ranges::range R>
auto TakeRandomWithRepeat(const R& source, int count) {
    const std::vector<std::ranges::range_value_t<R>> copy(std::ranges::begin(source), std::ranges::end(source));
    std::vector<std::ranges::range_value_t<R>> taken;
    for (int i = 0; !copy.empty() && i < count; ++i)
        taken.push_back(copy[static_cast<size_t>(SecureRange(0, static_cast<int>(copy.size())))]);
    return taken;
}

} // namespace EnumerableExtensions

/// Chained building and merging of maps, and stepping through their keys in order.
namespace DictionaryExtensions {

/// Adds or replaces; returns the map.
template <class Map>
Map& AddChained(Map& dictionary, const typename Map::key_type& key, typename Map::mapped_type value) {
    dictionary[key] = std::move(value);
    return dictionary;
}

/// Writes the entries of `second`, when there is one, over those of `first`; returns `first`.
template <class Map>
Map& MergeChained(Map& first, const Map* second) {
    if (second)
        for (const auto& [key, value] : *second)
            first[key] = value;
    return first;
}
template <class Map>
Map& MergeChained(Map& first, const Map& second) {
    return MergeChained(first, &second);
}
/// A new map: `first`, then `second` written over it.
template <class Map>
Map Merge(const Map& first, const Map* second) {
    Map merged = first;
    return MergeChained(merged, second);
}

/// The key after `providedKey`, the first after the last; the key type's default when it is not a key.
template <class Map>
typename Map::key_type GetNextKeyCircular(const Map& dictionary, const typename Map::key_type& providedKey) {
    const auto found = dictionary.find(providedKey);
    if (found == dictionary.end()) return {};
    const auto next = std::next(found);
    return (next == dictionary.end() ? dictionary.begin() : next)->first;
}
template <class Map>
typename Map::mapped_type GetNextValueCircular(const Map& dictionary, const typename Map::key_type& providedKey) {
    if (!dictionary.contains(providedKey)) return {};
    return dictionary.at(GetNextKeyCircular(dictionary, providedKey));
}
/// False after the last key, and for one that is not there.
template <class Map>
bool TryGetNextKey(const Map& dictionary, const typename Map::key_type& providedKey, typename Map::key_type& nextKey) {
    const auto found = dictionary.find(providedKey);
    const bool has = found != dictionary.end() && std::next(found) != dictionary.end();
    nextKey = has ? std::next(found)->first : typename Map::key_type{};
    return has;
}

} // namespace DictionaryExtensions

} // namespace Vostrelin
