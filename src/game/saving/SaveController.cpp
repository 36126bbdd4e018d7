/*
 * Keeps one progress record in memory and moves it to and from the save service. `GameData` loads
 * it on first use, features change it in place, and `SaveGame` writes it or, on failure, puts the
 * stored state back. A reload sets the record aside, and the next `GameData` call reads the store
 * afresh.
 */
#include "game/saving/SaveController.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "game/saving/ISaveService.h"
#include "game/saving/PrefsHooks.h"

namespace Vostrelin {
using namespace Engine;

RazUvorOziz& SaveController::GameData() {
    if (!_gameData) _gameData = std::make_unique<RazUvorOziz>(LoadGame());
    return *_gameData;
}

void SaveController::SaveGame() {
    if (!_gameData) return;
    // Put back in place: whoever holds the record sees it as it is on disk.
    const auto restore = [this, record = _gameData.get()] {
        // Skips a record that a reload has replaced. `_replaced` keeps old records alive, so a new
        // one cannot get the same address and be mistaken for it. The assignment keeps the
        // record's address but not references into its lists.
        if (record == _gameData.get()) *record = LoadStored().value_or(CreateNewRazUvorOziz());
    };
    Preferences::Batch::OnUndone(restore);
    try {
        _saveService.Save(GameDataKey, *_gameData);
    } catch (const std::system_error&) {
        restore();
        throw;
    }
}

void SaveController::ReloadFromPrefs() {
    // Until the next `GameData` call there is no record, so `SaveGame` does nothing.
    if (_gameData) _replaced.push_back(std::move(_gameData));
}

void SaveController::DeleteGameSave() {
    _saveService.DeleteSave(GameDataKey);
}

bool SaveController::HasSaveData() const {
    return _saveService.HasSave(GameDataKey);
}

RazUvorOziz SaveController::LoadGame() {
    bool repaired = false;
    std::optional<RazUvorOziz> data = LoadStored(&repaired);
    if (!data) return CreateNewRazUvorOziz();
    if (data->installDateTicks == 0) {
        data->installDateTicks = DateTime::UtcNow().Ticks();
        // Saved at once, or the next start would pick a later install date.
        repaired = true;
    }
    // A repaired record replaces the damaged text, which was kept aside.
    if (repaired) _saveService.Save(GameDataKey, *data);
    return std::move(*data);
}

std::optional<RazUvorOziz> SaveController::LoadStored(bool* repaired) {
    try {
        return _saveService.Load<RazUvorOziz>(GameDataKey, repaired);
    } catch (const JsonError& error) {
        const std::string text = _saveService.LoadText(GameDataKey).value_or("");
        Log::Warning("[SaveController] The saved progress is unreadable and was copied to '{}'. Starting anew.",
                     UnreadableDataKey);
        PrefsHooks::NoteReset(GameDataKey, text,
                              fmt::format("[Saving] The record '{}' is unreadable and starts from its defaults: {}.",
                                          GameDataKey, error.what()));
        _saveService.SaveText(UnreadableDataKey, text);
        return std::nullopt;
    }
}

RazUvorOziz SaveController::CreateNewRazUvorOziz() {
    return {.installDateTicks = DateTime::UtcNow().Ticks()};
}

} // namespace Vostrelin
