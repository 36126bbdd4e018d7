#pragma once

#include "engine/core/Random.h"
#include "engine/json/Fields.h"
#include "game/common/MathExtensions.h"

#include <algorithm>
#include <vector>

namespace Vostrelin {

/// The values from `Min` to `Max`, both included. In JSON, `[min, max]` or `{"_min": ..., "_max": ...}`.
template <class T>
class Range {
public:
    constexpr Range() = default;
    constexpr Range(T min, T max) : _min(min), _max(max) {}

    constexpr T Min() const { return _min; }
    constexpr T Max() const { return _max; }
    constexpr bool Contains(T value) const { return _min <= value && value <= _max; }
    constexpr bool ContainsExclusiveMax(T value) const { return _min <= value && value < _max; }

    T Random() const { return Random(Engine::Random::Shared()); }
    T Random(Engine::RandomGenerator& random) const {
        return random.Range(_min, std::is_integral_v<T> ? _max + 1 : _max);
    }

    /// `t` is clamped to 0..1.
    T Lerp(float t) const {
        if constexpr (std::is_same_v<T, uint64_t>)
            return MathExtensions::Lerp(_min, _max, t);
        else if constexpr (std::is_integral_v<T>)
            // The span is taken whole before it goes to single precision, then scaled and moved to `Min` there.
            return Engine::RoundToInt(Engine::Clamp01(t) * static_cast<float>(int64_t{_max} - int64_t{_min}) +
                                      static_cast<float>(_min));
        else
            return Engine::Lerp(_min, _max, t);
    }

    float InverseLerp(T value) const
        requires std::is_same_v<T, uint64_t>
    {
        return MathExtensions::InverseLerp(_min, _max, value);
    }

    void Describe(Engine::Fields& f) {
        f("_min", _min);
        f("_max", _max);
    }

    void Read(const Engine::Reader& reader) {
        if (!reader.IsArray()) return reader.ReadRecord(this, Engine::Detail::DescribeRecord<Range>);
        const auto [min, max] = reader.As<std::array<T, 2>>();
        *this = {min, max};
    }

    bool operator==(const Range&) const = default;

private:
    T _min{};
    T _max{};
};

/// Items that each cover a range of whole numbers, as the levels of a progression: `item.Range()` is a
/// `Range<uint64_t>`.
template <class T>
class RangeList {
public:
    explicit RangeList(std::vector<T> items) : _items(std::move(items)) {}

    /// The first item whose range holds `key`, both ends included; false, with the default item, when none does.
    bool TryGetValue(uint64_t key, T& value) const {
        const auto found = std::ranges::find_if(_items, [key](const T& item) { return item.Range().Contains(key); });
        value = found == _items.end() ? T{} : *found;
        return found != _items.end();
    }

    const std::vector<T>& Items() const { return _items; }

private:
    std::vector<T> _items;
};

} // namespace Vostrelin
