/*
 * Finds the settings map inside a larger document and reads single entries of it as text.
 */
#include "game/config/SettingsMap.h"

namespace Vostrelin::SettingsMap {

using Engine::Json;

Json Extract(const Json& document) {
    const Json* place = &document;
    // Each step goes one object deeper: {"settings":{"body":{"configs":{"settings":{"a":1}}}}}
    // gives {"a":1}. A missing step, or one that is not an object, ends the walk with an empty
    // map.
    for (const char* step : {"settings", "body", "configs", "settings"}) {
        const auto member = place->find(step);
        if (member == place->end() || !member->is_object()) return Json::object();
        place = &*member;
    }
    return *place;
}

std::optional<std::string> TextOf(const Json& settings, std::string_view key) {
    const auto value = settings.find(std::string(key));
    if (value == settings.end()) return std::nullopt;
    return value->is_string() ? value->get<std::string>() : Engine::DumpJson(*value);
}

} // namespace Vostrelin::SettingsMap
