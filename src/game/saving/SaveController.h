#pragma once

#include "game/saving/RazUvorOziz.h"

#include <memory>

namespace Vostrelin {
class ISaveService;

/// Owns the main progress record: loads it at first use, and writes it when a feature asks.
class SaveController {
public:
    static constexpr std::string_view GameDataKey = "RazUvorOziz";
    /// Where a stored text that could not be read is kept, for support to look at.
    static constexpr std::string_view UnreadableDataKey = "RazUvorOziz_unreadable";

    explicit SaveController(ISaveService& saveService) : _saveService(saveService) {}

    /// Ask again after every wait: a cloud pull replaces the record, and changes to the old one are never saved.
    RazUvorOziz& GameData();
    /// Does nothing while no record is loaded. When the disk refuses the record, or the batch that holds it is undone,
    /// the record is read back from the store, and the failure is thrown.
    void SaveGame();
    /// Forgets the record in memory, so that the next `GameData` reads the store again.
    void ReloadFromPrefs();
    bool HasSaveData() const;
    /// Removes the stored record. The one in memory stays until `ReloadFromPrefs`.
    void DeleteGameSave();

private:
    RazUvorOziz LoadGame();
    std::optional<RazUvorOziz> LoadStored(bool* repaired = nullptr);
    static RazUvorOziz CreateNewRazUvorOziz();

    ISaveService& _saveService;
    std::unique_ptr<RazUvorOziz> _gameData;
    /// A flow that held on to a replaced record finds it stale rather than freed.
    std::vector<std::unique_ptr<RazUvorOziz>> _replaced;
};

} // namespace Vostrelin
