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

    /// Where the documents come from, for messages.
    virtual std::string SourceName() const { return "the remote config"; }
    /// What stands in for a document that is no record of its type; "{}" when nothing does.
    virtual std::string BuiltInJson(std::string_view) const { return "{}"; }

    /// Nothing when the document is empty or null. One that is no `T` is named with its source in the log, and the
    /// built-in document is read in its place.
    template <class T>
    std::optional<T> TryGetRemoteConfig(std::string_view key) const {
        const std::string text = GetJson(key);
        if (text.empty()) return std::nullopt;
        try {
            const Engine::Json json = Engine::ParseJson(text, key);
            if (json.is_null()) return std::nullopt;
            return Engine::FromJson<T>(json, Engine::JsonForm::General, key);
        } catch (const std::exception& error) {
            Engine::Log::Error("[RemoteConfigProvider] Failed to parse config for key '{}': {} (in {})", key,
                               error.what(), SourceName());
        }
        const std::string builtIn = BuiltInJson(key);
        if (builtIn == text || builtIn == "{}") return std::nullopt;
        try {
            return Engine::FromJsonText<T>(builtIn, Engine::JsonForm::General, key);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
};

} // namespace Vostrelin
