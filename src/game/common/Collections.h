#pragma once

#include <algorithm>
#include <ranges>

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

/// Writes the entries of `second` into `first`.
template <class Map>
Map& MergeChained(Map& first, const Map& second) {
    for (const auto& [key, value] : second)
        first[key] = value;
    return first;
}

} // namespace Vostrelin
