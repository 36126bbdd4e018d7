#pragma once

#include "engine/json/Json.h"

#include <optional>

/// A settings map is a JSON object with one remote-config document for each key.
namespace Vostrelin::SettingsMap {

/// The map inside a cache file or the fallback document; empty when it carries none.
Engine::Json Extract(const Engine::Json& document);
/// A string value as it stands, which lets it hold JSON text; any other value as JSON.
std::optional<std::string> TextOf(const Engine::Json& settings, std::string_view key);

} // namespace Vostrelin::SettingsMap
