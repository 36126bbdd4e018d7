#pragma once

#include "engine/json/Fields.h"
#include "game/saving/PrefsHooks.h"

namespace Vostrelin {

/// Keyed storage of records in the field-based JSON form.
class ISaveService {
public:
    virtual ~ISaveService() = default;

    template <class T>
    void Save(std::string_view key, const T& data) {
        SaveText(key, Engine::ToJsonText(data, Engine::JsonForm::FieldBased));
    }

    /// Nothing when the key is absent. A field that cannot be read keeps its default, which is logged once and sets
    /// `repaired`. Throws `JsonError` when the text is no `T` at all.
    template <class T>
    std::optional<T> Load(std::string_view key, bool* repaired = nullptr) {
        const auto text = LoadText(key);
        if (!text) return std::nullopt;
        T value{};
        const auto repairs =
            Engine::PopulateSalvaging(value, Engine::ParseJson(*text, key), Engine::JsonForm::FieldBased, key);
        PrefsHooks::NoteRepairs(key, *text, repairs);
        if (repaired) *repaired = !repairs.empty();
        return value;
    }

    virtual void SaveText(std::string_view key, std::string_view text) = 0;
    virtual std::optional<std::string> LoadText(std::string_view key) = 0;
    virtual bool HasSave(std::string_view key) const = 0;
    virtual void DeleteSave(std::string_view key) = 0;
    virtual void DeleteAllSaves() = 0;
};

} // namespace Vostrelin
