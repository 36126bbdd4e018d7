#pragma once

#include "engine/core/OrderedMap.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <vector>

// What the game asks of lists and maps beyond `std::ranges`.
namespace Vostrelin {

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

/// Removes one equal element for each of `range`.
void RemoveRange(auto& list, const std::ranges::range auto& range) {
    for (const auto& value : range)
        RemoveFirst(list, value);
}

/// True when the list was longer.
bool TrimToCount(auto& list, int count) {
    count = std::max(count, 0);
    if (std::ssize(list) <= count) return false;
    list.erase(list.begin() + count, list.end());
    return true;
}

/// The first element of each key, in order.
template <std::ranges::range Source, class Selector>
auto DistinctBy(const Source& source, Selector keyOf) {
    using Value = std::ranges::range_value_t<Source>;
    std::vector<std::decay_t<std::invoke_result_t<Selector, const Value&>>> keys;
    std::vector<Value> distinct;
    for (const Value& value : source)
        if (AddDistinct(keys, std::invoke(keyOf, value))) distinct.push_back(value);
    return distinct;
}

/// Ties go to the lowest index.
template <std::integral T>
int FindClosestIndex(const std::vector<T>& steps, std::type_identity_t<T> target) {
    if (steps.empty()) throw std::out_of_range("List of steps cannot be empty.");
    const auto distance = [target](T step) {
        return static_cast<uint64_t>(std::max(step, target)) - static_cast<uint64_t>(std::min(step, target));
    };
    return static_cast<int>(std::ranges::min_element(steps, {}, distance) - steps.begin());
}

/// The step at `currentIndex`, which then moves on, from the last to the first.
int CircularIteration(const std::vector<int>& steps, int& currentIndex);
/// Up to `numSteps` different whole numbers, evenly spaced from `min` to `max` inclusive.
std::vector<int> GenerateSteps(int min, int max, int numSteps);

/// Writes the entries of `second` into `first`.
template <class Map>
Map& MergeChained(Map& first, const Map& second) {
    for (const auto& [key, value] : second)
        first[key] = value;
    return first;
}

template <class Map>
Map Merge(Map first, const Map& second) {
    MergeChained(first, second);
    return first;
}

/// Nothing for the last key and for one that the map lacks.
template <class Key, class Value>
std::optional<Key> TryGetNextKey(const Engine::OrderedMap<Key, Value>& map, const std::type_identity_t<Key>& key) {
    auto entry = std::ranges::find(map, key, &std::pair<Key, Value>::first);
    if (entry == map.end() || ++entry == map.end()) return std::nullopt;
    return entry->first;
}

/// The first key follows the last. A key that the map lacks gives the default.
template <class Key, class Value>
Key GetNextKeyCircular(const Engine::OrderedMap<Key, Value>& map, const std::type_identity_t<Key>& key) {
    return map.contains(key) ? TryGetNextKey(map, key).value_or(map.begin()->first) : Key{};
}

template <class Key, class Value>
Value GetNextValueCircular(const Engine::OrderedMap<Key, Value>& map, const std::type_identity_t<Key>& key) {
    return map.contains(key) ? *map.Find(GetNextKeyCircular(map, key)) : Value{};
}

} // namespace Vostrelin
