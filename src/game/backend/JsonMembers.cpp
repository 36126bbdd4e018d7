/*
 * Looks up members of parsed JSON and turns a missing member, a wrong type or unparsable text into
 * null or nullopt.
 */
#include "game/backend/JsonMembers.h"

namespace Vostrelin::JsonMembers {

const Json& Get(const Json& object, const char* name) {
    // One shared null outlives the call, so the returned reference stays valid and lookups can be
    // nested.
    static const Json absent;
    const auto found = object.find(name);
    return found == object.end() ? absent : *found;
}

std::optional<std::string> Text(const Json& object, const char* name) {
    const Json& member = Get(object, name);
    return member.is_string() ? std::optional(member.get<std::string>()) : std::nullopt;
}

std::optional<int64_t> Integer(const Json& object, const char* name) {
    const Json& member = Get(object, name);
    return member.is_number_integer() ? std::optional(member.get<int64_t>()) : std::nullopt;
}

Json TryParse(std::string_view text) {
    try {
        return ParseJson(text);
    } catch (const JsonError&) {
        return {};
    }
}

} // namespace Vostrelin::JsonMembers
