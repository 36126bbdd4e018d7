/*
 * Answers for remote-config keys from the documents that ship with the game. `LoadSettings` builds
 * one map from the main document and the folder that it includes, the `Fallback` system holds that
 * map, and `GetJson` and `GetKeys` read it from there. A load that fails leaves an empty map, so
 * callers then get their own default and an empty key list.
 */
#include "game/config/FallbackConfig.h"

#include "engine/content/Content.h"
#include "engine/core/Runtime.h"
#include "game/config/SettingsMap.h"

namespace Vostrelin::FallbackConfig {
namespace {

using namespace Engine;

constexpr std::string_view DocumentPath = "config/RemoteConfigFallback";

/// The document's own map, and behind it the folder that it names in "include".
Json ReadSettings(const Json& document) {
    Json settings = SettingsMap::Extract(document);
    if (!document.contains("include")) return settings;
    // `emplace` keeps a key that is already there, so the document's own setting wins over a file
    // of the same name. The key is what follows the last slash: "remote/dice" becomes "dice".
    for (const std::string& path : Content::List(document["include"].get<std::string>()))
        settings.emplace(path.substr(path.rfind('/') + 1), Json(*Content::Document(path)));
    return settings;
}

Json LoadSettings() {
    try {
        Json settings = Json::object();
        if (Content::Exists(DocumentPath)) {
            settings = ReadSettings(*Content::Document(DocumentPath));
            Log::Info("[RemoteConfig] Fallback config loaded successfully");
        } else {
            Log::Warning("[RemoteConfig] Fallback config not found at: Resources/RemoteConfigFallback");
        }
        Log::Info("[FallbackConfig] Loaded config with {} keys", settings.size());
        return settings;
    } catch (const JsonError& error) {
        Log::Error("[FallbackConfig] Failed to parse JSON: {}", error.what());
    } catch (const std::exception& error) {
        Log::Error("[RemoteConfig] Failed to load fallback config: {}", error.what());
    }
    // Reached after an error, even one halfway through the folder: the settings read up to then
    // are dropped.
    return Json::object();
}

struct Fallback final : System {
    const Json settings = LoadSettings();
};

} // namespace

std::string GetJson(std::string_view key, std::string_view defaultValue) {
    return SettingsMap::TextOf(GetSystem<Fallback>().settings, key).value_or(std::string(defaultValue));
}

std::vector<std::string> GetKeys() {
    try {
        std::vector<std::string> keys;
        for (const auto& entry : GetSystem<Fallback>().settings.items())
            keys.push_back(entry.key());
        return keys;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace Vostrelin::FallbackConfig
