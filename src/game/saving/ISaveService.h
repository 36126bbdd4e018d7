#pragma once

#include "engine/json/Fields.h"

namespace Vostrelin {

/// Keyed storage of records in the field-based JSON form.
class ISaveService {
public:
    virtual ~ISaveService() = default;

    template <class T>
    void Save(std::string_view key, const T& data) {
        SaveText(key, Engine::ToJsonText(data, Engine::JsonForm::FieldBased));
    }

    /// Nothing when the key is absent. Throws `JsonError` when its text is no `T`.
    template <class T>
    std::optional<T> Load(std::string_view key) {
        const auto text = LoadText(key);
        if (!text) return std::nullopt;
        const Engine::Json json = Engine::ParseJson(*text, key);
        return Engine::Reader(json, Engine::JsonForm::FieldBased, key).As<T>();
    }

    virtual void SaveText(std::string_view key, std::string_view text) = 0;
    virtual std::optional<std::string> LoadText(std::string_view key) = 0;
    virtual bool HasSave(std::string_view key) const = 0;
    virtual void DeleteSave(std::string_view key) = 0;
    virtual void DeleteAllSaves() = 0;
};

} // namespace Vostrelin
