#pragma once

#include "engine/core/Log.h"
#include "engine/json/Fields.h"
#include "engine/platform/Preferences.h"
#include "game/saving/PrefsHooks.h"

namespace Vostrelin {

/// Reads the value kept as JSON under `key`: a field that cannot be read keeps its default, and the rest is kept; a
/// stored text that is empty, null or unreadable as a whole gives `fallback`. What was damaged is logged once, and the
/// stored text is kept beside the store.
template <class T>
T LoadJsonPrefs(const std::string& key, const T& fallback) {
    PrefsHooks::NotifyRead(key);
    const std::string text = Engine::Preferences::GetString(key);
    try {
        const Engine::Json json = text.empty() ? Engine::Json() : Engine::ParseJson(text, key);
        if (!json.is_null()) {
            T value{};
            PrefsHooks::NoteRepairs(key, text, Engine::PopulateSalvaging(value, json, Engine::JsonForm::General, key));
            return value;
        }
    } catch (const std::exception& error) {
        PrefsHooks::NoteReset(key, text,
                              "[SimpleJsonPrefsProperty] Failed to deserialize prefs for key '" + key +
                                  "'. Falling back to default and overwriting stored value. Error: " + error.what());
    }
    return fallback;
}

/// One value, kept as JSON under one key of the preferences. It is read once, when the property is made, and written
/// back at once. A field that cannot be read keeps its default, and the rest is kept; a stored text that is empty,
/// null or unreadable as a whole gives way to the default.
template <class T>
class SimpleJsonPrefsProperty {
public:
    explicit SimpleJsonPrefsProperty(std::string_view key, T defaultValue = T())
        : _prefsKey(key), _defaultValue(std::move(defaultValue)), _value(Load()) {
        Save();
    }

    /// Whoever changes the value in place calls `Save`.
    T& Value() { return _value; }
    const T& Value() const { return _value; }

    void SetValue(T value) {
        _value = std::move(value);
        Save();
    }

    /// Memory never runs ahead of the disk: when the disk refuses the write, or the batch that holds it is undone, the
    /// value is read back from the store, `onRestored` is told, and the failure is thrown.
    void Save() {
        Engine::Preferences::Batch::OnUndone([this] { Restore(); });
        try {
            Engine::Preferences::SetString(_prefsKey, Engine::ToJsonText(_value));
        } catch (const std::system_error&) {
            Restore();
            throw;
        }
    }

    /// Called after the value was read back from the store.
    void OnRestored(std::function<void()> onRestored) { _onRestored = std::move(onRestored); }

private:
    void Restore() {
        _value = Load();
        if (_onRestored) _onRestored();
    }

    T Load() const { return LoadJsonPrefs(_prefsKey, _defaultValue); }

    std::string _prefsKey;
    T _defaultValue;
    T _value;
    std::function<void()> _onRestored;
};

} // namespace Vostrelin
