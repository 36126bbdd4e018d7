#pragma once

#include "engine/core/OrderedMap.h"
#include "engine/json/Fields.h"

#include <stdexcept>
#include <vector>

namespace Vostrelin {

/// A map that a document stores as two lists of equal length, `_keys` and `_values`, and that can also be asked for
/// the key of a value. Its key order is the order in which the keys were added.
template <class TKey, class TValue>
class SerializableDictionary {
public:
    TValue& operator[](const TKey& key) { return _dictionary[key]; }
    /// Throws `std::out_of_range` for a key that is not there.
    const TValue& at(const TKey& key) const {
        if (const TValue* value = _dictionary.Find(key)) return *value;
        throw std::out_of_range("The given key was not present in the dictionary.");
    }
    size_t Count() const { return _dictionary.size(); }
    /// Throws `std::invalid_argument` for a key that is there already.
    void Add(const TKey& key, TValue value) {
        if (_dictionary.contains(key)) throw std::invalid_argument("An item with the same key has already been added.");
        _dictionary[key] = std::move(value);
    }
    bool ContainsKey(const TKey& key) const { return _dictionary.contains(key); }
    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* found = _dictionary.Find(key);
        if (found) value = *found;
        return found != nullptr;
    }
    bool Remove(const TKey& key) { return _dictionary.erase(key); }
    void Clear() { _dictionary.clear(); }
    auto begin() const { return _dictionary.begin(); }
    auto end() const { return _dictionary.end(); }

    /// The first key, in key order, whose value equals `value`; throws `std::out_of_range` when none does.
    const TKey& KeyOf(const TValue& value) {
        Snapshot();
        for (const auto& [key, stored] : _dictionary)
            if (stored == value) return key;
        throw std::out_of_range("The given value was not present in the dictionary.");
    }

    /// Reading stops at the first repeated key or missing value, keeping the entries before it; extra values are
    /// left out.
    void Describe(Engine::Fields& f) {
        if (!f.IsReading()) Snapshot();
        f("_keys", _keys);
        f("_values", _values);
        if (!f.IsReading()) return;
        _dictionary.clear();
        for (size_t i = 0; i < _keys.size(); ++i) {
            f.Require(i < _values.size(), "a key has no value");
            f.Require(!_dictionary.contains(_keys[i]), "a key is there twice");
            if (i >= _values.size() || _dictionary.contains(_keys[i])) return;
            _dictionary[_keys[i]] = _values[i];
        }
    }

private:
    void Snapshot() {
        _keys.clear();
        _values.clear();
        for (const auto& [key, value] : _dictionary) {
            _keys.push_back(key);
            _values.push_back(value);
        }
    }

    std::vector<TKey> _keys;
    std::vector<TValue> _values;
    Engine::OrderedMap<TKey, TValue> _dictionary;
};

} // namespace Vostrelin
