/*
 * Cuts enumerator names out of a compiler's function signature, then answers lookups in both
 * directions by scanning the resulting table.
 */
#include "engine/core/Enum.h"

#include <strings.h>

#include <cctype>

namespace Engine {

EnumTable::EnumTable(std::string_view signature, std::initializer_list<int> values) {
    // The signature ends in "[Values = <(Mood)-1, Mood::Calm, Mood::Angry, (Mood)2, ...>]".
    std::string_view list = signature.substr(signature.find("= <") + 3);
    list.remove_suffix(2);
    // Items pair with values by position alone, so the signature must list the same values in the
    // same order.
    for (int value : values) {
        const std::string_view item = list.substr(0, list.find(", "));
        list.remove_prefix(std::min(list.size(), item.size() + 2));
        // A value without an enumerator appears as a cast: "(Mood)-1" leaves "-1", which is
        // skipped, while "Mood::Calm" leaves "Calm".
        const std::string_view name = item.substr(item.find_last_of(":)") + 1);
        if (!name.empty() && (std::isalpha(name.front()) || name.front() == '_'))
            entries.push_back({value, std::string(name)});
    }
}

std::string EnumTable::NameOf(int value) const {
    for (const Entry& entry : entries)
        if (entry.value == value) return entry.name;
    return std::to_string(value);
}

std::optional<int> EnumTable::ValueOf(std::string_view name) const {
    for (const Entry& entry : entries)
        if (entry.name.size() == name.size() && strncasecmp(entry.name.data(), name.data(), name.size()) == 0)
            return entry.value;
    return std::nullopt;
}

} // namespace Engine
