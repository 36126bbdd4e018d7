/*
 * Keeps its pairs in one vector and compares keys from the front, so a look-up takes any type that
 * compares with `Key`. `operator[]` appends only after a failed look-up and so adds no duplicates,
 * whereas an initializer list is stored as given; if it repeats a key, look-ups return the first
 * entry.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Engine {

/// A small map that is walked in insertion order. Look-ups are linear; inserting invalidates references.
template <class Key, class Value>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) : _entries(entries) {}

    template <class K>
    const Value* Find(const K& key) const {
        for (const auto& entry : _entries)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }

    template <class K>
    Value* Find(const K& key) {
        return const_cast<Value*>(std::as_const(*this).Find(key));
    }

    Value& operator[](const Key& key) {
        if (Value* value = Find(key)) return *value;
        return _entries.emplace_back(key, Value{}).second;
    }

    template <class K>
    bool contains(const K& key) const {
        return Find(key) != nullptr;
    }

    template <class K>
    bool erase(const K& key) {
        // Removes every match, so a key repeated in the initializer list goes completely. The
        // remaining entries keep their order.
        return std::erase_if(_entries, [&](const value_type& entry) { return entry.first == key; }) > 0;
    }

    void clear() { _entries.clear(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    // Order counts: maps with the same pairs inserted in a different order are unequal.
    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<value_type> _entries;
};

} // namespace Engine
