#pragma once

#include "engine/core/Log.h"
#include "engine/json/Fields.h"
#include "game/config/FallbackRemoteConfigProvider.h"
#include "game/config/RemoteConfigSnapshot.h"
#include "game/config/TestRemoteConfigKey.h"

namespace Vostrelin {

/// Holds the record of one remote-config key, parsed once so that it can be read in every frame. What was read
/// before the settings froze is read again afterwards. As an asset, it carries its default record in "_config".
template <class T>
class RemoteConfigHolderBase {
public:
    virtual ~RemoteConfigHolderBase() = default;

    virtual std::string_view RemoteKey() const = 0;
    virtual void Describe(Engine::Fields& f) { f("_config", _config); }

    /// The holder's default when the key has no document; a blank `T` when the document is unreadable.
    const T& GetRemoteConfig() const {
        if (!_hasCachedConfig || _cachedFrozen != RemoteConfigSnapshot::IsFrozen()) Refresh();
        return _cachedConfig ? *_cachedConfig : _config;
    }

    void InvalidateCache() { _hasCachedConfig = false; }
    /// Counts the documents read: a reader that copies the document reads it again when this moves on.
    uint64_t Revision() const { return _revision; }

protected:
    T _config{};

private:
    void Refresh() const {
        ++_revision;
        _hasCachedConfig = true;
        _cachedFrozen = RemoteConfigSnapshot::IsFrozen();
        const std::string json = FallbackRemoteConfigProvider::GetJson(RemoteKey());
        if (TestRemoteConfigKey::IsMissing(json)) {
            Engine::Log::Error("[RemoteConfig] Config not found for key: {} — using default values", RemoteKey());
            return _cachedConfig.reset();
        }
        try {
            _cachedConfig = Engine::FromJsonText<T>(json, Engine::JsonForm::General, RemoteKey());
        } catch (const std::exception& error) {
            Engine::Log::Error("[RemoteConfig] Cannot parse {}: {} (in {})", Engine::TypeName<T>(), error.what(),
                               FallbackRemoteConfigProvider::SourceName());
            // Cached like any record: a new blank at every call would pull the last from under its readers.
            _cachedConfig = T{};
            try {
                _cachedConfig = Engine::FromJsonText<T>(FallbackRemoteConfigProvider::BuiltInJson(RemoteKey()),
                                                        Engine::JsonForm::General, RemoteKey());
            } catch (const std::exception&) {
            }
        }
    }

    mutable std::optional<T> _cachedConfig;
    mutable bool _hasCachedConfig = false;
    mutable bool _cachedFrozen = false;
    mutable uint64_t _revision = 0;
};

} // namespace Vostrelin
