#pragma once

#include "game/common/IService.h"
#include "game/saving/SimpleJsonPrefsProperty.h"

namespace Vostrelin {

/// A service that owns one saved record. Callers change `Data()` in place and then call `Save()`.
template <class TData>
class AbstractService : public IService {
public:
    const std::string& PrefsKey() const { return _prefsKey; }

    /// Loaded at first use; created with its defaults, and saved, when nothing usable is stored.
    TData& Data() const { return Property().Value(); }
    void Save() const { Property().Save(); }

protected:
    explicit AbstractService(std::string prefsKey) : _prefsKey(std::move(prefsKey)) {
        PrefsHooks::DeclareRecord(_prefsKey, [](const Engine::Json& json) {
            TData data{};
            return Engine::PopulateSalvaging(data, json, Engine::JsonForm::General, "record");
        });
    }

    /// After a save that failed, `Data()` holds what is on disk again; whoever shows it is told here.
    virtual void OnDataRestored() {}

private:
    SimpleJsonPrefsProperty<TData>& Property() const {
        if (!_data) {
            _data = std::make_unique<SimpleJsonPrefsProperty<TData>>(_prefsKey);
            _data->OnRestored([this] { const_cast<AbstractService*>(this)->OnDataRestored(); });
        }
        return *_data;
    }

    std::string _prefsKey;
    mutable std::unique_ptr<SimpleJsonPrefsProperty<TData>> _data;
};

} // namespace Vostrelin
