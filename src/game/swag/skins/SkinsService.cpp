/*
 * Keeps the selected and unlocked skins in memory, copies them to the save record on each change
 * and raises events afterwards. The database's visibility filter reads that record, not the memory
 * copy, so Save ends by dropping the cached list. The constructor installs the filter before Load,
 * which already looks up skins.
 */
#include "game/swag/skins/SkinsService.h"

#include "game/analytics/AnalyticsService.h"
#include "game/common/Collections.h"
#include "game/config/BundlesConfig.h"
#include "game/economy/CurrencyService.h"
#include "game/saving/SaveAsOneAction.h"
#include "game/saving/SaveController.h"

namespace Vostrelin {
SkinsService::SkinsService(SkinsDatabase& database, CurrencyService& currencyService, SaveController& saveController,
                           AnalyticsService& analytics)
    : _database(database), _currencyService(currencyService), _saveController(saveController), _analytics(analytics) {
    _database.SetHiddenFilter([this](const std::string& baseSkinId) {
        return BundlesConfig::Current().IsSkinDisabled(baseSkinId) &&
               !Contains(_saveController.GameData().unlockedSkinIds, baseSkinId);
    });
    BundlesConfig::Changed().Subscribe(this, [this] { _database.InvalidateEnabledSkins(); });
    Load();
}

void SkinsService::Load() {
    const RazUvorOziz& record = _saveController.GameData();
    _selectedSkinId = record.selectedSkinId;
    _unlockedSkinIds = record.unlockedSkinIds;
    // A missing or locked selection falls back to the default skin, and that repair is saved at
    // once.
    if (!_selectedSkinId.empty() && IsUnlocked(_selectedSkinId)) return;
    _selectedSkinId = GetDefaultSkin().skinId;
    Save();
}

void SkinsService::Save() {
    RazUvorOziz& record = _saveController.GameData();
    record.selectedSkinId = _selectedSkinId;
    record.unlockedSkinIds = _unlockedSkinIds;
    _saveController.SaveGame();
    _database.InvalidateEnabledSkins();
}

bool SkinsService::IsUnlocked(std::string_view skinId) const {
    return skinId == GetDefaultSkin().skinId || Contains(_unlockedSkinIds, skinId);
}

const SkinConfig* SkinsService::FindSkin(std::string_view skinId) const {
    const SkinConfig& skin = GetById(skinId);
    // GetById answers an unknown id with the default skin; comparing ids tells that fallback from
    // a real match.
    return skin.skinId == skinId ? &skin : nullptr;
}

std::string SkinsService::ProgressSkinIdOf(const SkinConfig& skin) const {
    const SkinConfig* best = &skin;
    // Picks the unlocked skin of this character with the highest unlock level. With levels 0, 10
    // and 20 and only the first two unlocked, it is the one at 10. On a tie the current choice
    // stays.
    for (const SkinConfig* other : _database.SkinsOf(skin.character))
        if (other->UnlockTamagochiLevel() > best->UnlockTamagochiLevel() && IsUnlocked(other->skinId)) best = other;
    return best->skinId;
}

bool SkinsService::TryBuy(const SkinConfig& skin) {
    if (IsUnlocked(skin.skinId)) return false;
    const bool bought = SaveAsOneAction([&] {
        if (!_currencyService.TrySpend(skin.currency, static_cast<double>(skin.cost), CurrencySource::SkinPurchase))
            return false;
        _unlockedSkinIds.push_back(skin.skinId);
        Save();
        return true;
    });
    // The action can fail after the id was added, so it is taken out of memory again. A refused
    // spend added nothing, and the erase count of 0 skips the rebuild.
    if (!bought && std::erase(_unlockedSkinIds, skin.skinId) > 0) _database.InvalidateEnabledSkins();
    if (!bought) return false;
    Log::Info("[Skins] Bought skin: {}", skin.displayName);
    OnSkinUnlocked.Raise(skin.skinId);
    return true;
}

// Does not check ownership: unlock the skin first, or the next Load puts the default back.
void SkinsService::Select(const std::string& skinId, const std::string& source) {
    if (skinId == _selectedSkinId) return;
    const std::string previous = std::exchange(_selectedSkinId, skinId);
    Save();
    const SkinConfig& skin = GetSelectedSkin();
    Log::Info("[Skins] Selected: {}", skin.displayName);
    _analytics.TrySendEvent(AnalyticsConstants::Events::Skins::Changed,
                            {{"skinId", _selectedSkinId},
                             {"previousSkinId", previous},
                             {"character", skin.character},
                             {"source", source.empty() ? AnalyticsValue() : AnalyticsValue(source)}});
    OnSkinChanged.Raise(skin);
}

void SkinsService::ForceUnlock(const std::string& skinId) {
    // A repeated grant neither saves nor raises the event.
    if (Contains(_unlockedSkinIds, skinId)) return;
    _unlockedSkinIds.push_back(skinId);
    Save();
    OnSkinUnlocked.Raise(skinId);
}

// Takes the id by value, since a reference into `_unlockedSkinIds` would not survive the erase.
void SkinsService::Lock(std::string skinId) {
    if (std::erase(_unlockedSkinIds, skinId) == 0) return;
    Save();
    Log::Info("[Skins] Locked skin: {}", skinId);
    if (skinId == _selectedSkinId) Select(GetDefaultSkin().skinId, "lock");
}

} // namespace Vostrelin
