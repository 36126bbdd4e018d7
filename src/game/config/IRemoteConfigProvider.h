#pragma once

#include "engine/core/Log.h"
#include "engine/json/Fields.h"

namespace Vostrelin {

/// Reads remote-config documents as records. Every call parses anew. A key that nobody knows gives the record's
/// own defaults.
class IRemoteConfigProvider {
public:
    virtual ~IRemoteConfigProvider() = default;

    /// The document's text; "{}" for an unknown key.
    virtual std::string GetJson(std::string_view key) const = 0;

    /// Throws `JsonError` when the document is no `T`.
    template <class T>
    T GetRemoteConfig(std::string_view key) const {
        return Engine::FromJsonText<T>(GetJson(key), Engine::JsonForm::General, key);
    }

    /// Nothing when the document is empty, null or (with an error in the log) no `T`.
    template <class T>
    std::optional<T> TryGetRemoteConfig(std::string_view key) const {
        const std::string text = GetJson(key);
        if (text.empty()) return std::nullopt;
        try {
            const Engine::Json json = Engine::ParseJson(text, key);
            if (!json.is_null()) return Engine::FromJson<T>(json, Engine::JsonForm::General, key);
        } catch (const std::exception& error) {
            Engine::Log::Error("[RemoteConfigProvider] Failed to parse config for key '{}': {}", key, error.what());
        }
        return std::nullopt;
    }
};

} // namespace Vostrelin
