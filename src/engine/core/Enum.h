#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

/// The enumerators of one enum, by rising value.
struct EnumTable {
    struct Entry {
        int value;
        std::string name;
    };

    /// Reads the names out of the compiler's signature of a function instantiated with `values`.
    EnumTable(std::string_view signature, std::initializer_list<int> values);

    /// The enumerator's name, or the number when it has none.
    std::string NameOf(int value) const;
    /// Ignores case.
    std::optional<int> ValueOf(std::string_view name) const;

    std::vector<Entry> entries;
};

/// The values that are searched for names: -1 to 126. Specialise it, as an `integer_sequence<int, ...>` that lists
/// each value plus one, for an enum that lies elsewhere.
template <class E>
struct EnumSearch {
    using Shifted = std::make_integer_sequence<int, 128>;
};

namespace Detail {

template <auto... Values>
const char* EnumSignature() {
    return __PRETTY_FUNCTION__;
}

template <class E, int... Shifted>
EnumTable MakeEnumTable(std::integer_sequence<int, Shifted...>) {
    return {EnumSignature<static_cast<E>(Shifted - 1)...>(), {static_cast<int>(static_cast<E>(Shifted - 1))...}};
}

} // namespace Detail

/// Every `enum class` has names at run time, without being listed a second time.
template <class E>
const EnumTable& EnumTableOf() {
    static const EnumTable table = Detail::MakeEnumTable<E>(typename EnumSearch<E>::Shifted{});
    return table;
}

template <class E>
std::string EnumName(E value) {
    return EnumTableOf<E>().NameOf(static_cast<int>(value));
}

template <class E>
std::optional<E> ParseEnum(std::string_view name) {
    if (auto value = EnumTableOf<E>().ValueOf(name)) return static_cast<E>(*value);
    return std::nullopt;
}

template <class E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& entry : EnumTableOf<E>().entries)
        values.push_back(static_cast<E>(entry.value));
    return values;
}

} // namespace Engine
