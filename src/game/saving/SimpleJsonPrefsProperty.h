#pragma once

#include "engine/core/Log.h"
#include "engine/json/Fields.h"
#include "engine/platform/Preferences.h"
#include "game/saving/PrefsHooks.h"

namespace Vostrelin {

/// One value, kept as JSON under one key of the preferences. It is read once, when the property is made, and written
/// back at once; a stored text that is empty, null or unreadable gives way to the default.
template <class T>
class SimpleJsonPrefsProperty {
public:
    explicit SimpleJsonPrefsProperty(std::string_view key, T defaultValue = T())
        : _prefsKey(key), _value(Load(std::move(defaultValue))) {
        Save();
    }

    /// Whoever changes the value in place calls `Save`.
    T& Value() { return _value; }
    const T& Value() const { return _value; }

    void SetValue(T value) {
        _value = std::move(value);
        Save();
    }

    void Save() const { Engine::Preferences::SetString(_prefsKey, Engine::ToJsonText(_value)); }

private:
    T Load(T defaultValue) const {
        PrefsHooks::NotifyRead(_prefsKey);
        const std::string text = Engine::Preferences::GetString(_prefsKey);
        try {
            const Engine::Json json = text.empty() ? Engine::Json() : Engine::ParseJson(text, _prefsKey);
            if (!json.is_null()) return Engine::FromJson<T>(json, Engine::JsonForm::General, _prefsKey);
        } catch (const std::exception& error) {
            Engine::Log::Warning("[SimpleJsonPrefsProperty] Failed to deserialize prefs for key '{}'. Falling back to "
                                 "default and overwriting stored value. Error: {}",
                                 _prefsKey, error.what());
        }
        return defaultValue;
    }

    std::string _prefsKey;
    T _value;
};

} // namespace Vostrelin
