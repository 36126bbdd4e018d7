#pragma once

#include "game/swag/skins/SkinsDatabase.h"

namespace Vostrelin {
class AnalyticsService;
class CurrencyService;
class SaveController;

/// The skins that the player owns and the one being worn, kept in the main progress record.
class SkinsService : public Object {
public:
    SkinsService(SkinsDatabase& database, CurrencyService& currencyService, SaveController& saveController,
                 AnalyticsService& analytics);

    Event<const SkinConfig&> OnSkinChanged;
    Event<const std::string&> OnSkinUnlocked;

    const std::string& SelectedSkinId() const { return _selectedSkinId; }
    const SkinConfig& GetSelectedSkin() const { return GetById(_selectedSkinId); }
    SkinCharacter SelectedCharacter() const { return GetSelectedSkin().character; }
    /// The skin that the selected one is a variant of; the selected one itself when it is a base.
    const std::string& SelectedBaseSkinId() const { return _database.BaseSkinIdOf(GetSelectedSkin()); }
    /// In the order of unlocking. The default skin need not be among them.
    const std::vector<std::string>& UnlockedSkinIds() const { return _unlockedSkinIds; }
    bool IsUnlocked(std::string_view skinId) const;

    const SkinConfig& GetDefaultSkin() const { return _database.DefaultSkin(); }
    const SkinsDatabase::SkinList& GetAllSkins() const { return _database.Skins(); }
    /// Falls back to the default skin, where `FindSkin` gives null.
    const SkinConfig& GetById(std::string_view skinId) const { return _database.GetById(skinId); }
    const SkinConfig* FindSkin(std::string_view skinId) const;

    /// The owned skin of the same character with the highest pet unlock level; the given skin when none is higher.
    std::string ProgressSkinIdOf(const SkinConfig& skin) const;

    bool TryBuy(const SkinConfig& skin);
    /// Does not check that the skin is owned.
    void Select(const std::string& skinId, const std::string& source = {});
    void ForceUnlock(const std::string& skinId);
    void Lock(std::string skinId);

    void Load();
    void Save();

private:
    SkinsDatabase& _database;
    CurrencyService& _currencyService;
    SaveController& _saveController;
    AnalyticsService& _analytics;
    std::string _selectedSkinId;
    std::vector<std::string> _unlockedSkinIds;
};

} // namespace Vostrelin
