/*
 * Ties skin unlocks to the pet's level by listening to two events of the pet. A level-up unlocks
 * what the new level covers, may change the worn skin and sends one analytics event. Start-up and
 * a config change take the quieter path, which compares with the pet's current level and just
 * unlocks.
 */
#include "game/pet/TamagochiSkinUnlockGate.h"

#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/pet/TamagochiController.h"
#include "game/swag/skins/SkinsDatabase.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {

TamagochiSkinUnlockGate::TamagochiSkinUnlockGate(TamagochiController& pet, SkinsService& skins, SkinsDatabase& database,
                                                 AnalyticsService& analytics)
    : _pet(pet), _skins(skins), _database(database), _analytics(analytics) {
    _pet.OnLevelUp.Subscribe(this, &TamagochiSkinUnlockGate::OnLevelUp);
    _pet.OnConfigChanged.Subscribe(this, &TamagochiSkinUnlockGate::UnlockReached);
}

Task<> TamagochiSkinUnlockGate::PostInitialize(CancellationToken) {
    UnlockReached();
    return {};
}

void TamagochiSkinUnlockGate::UnlockReached() {
    for (const SkinConfig* skin : _database.AllSkins())
        if (const int level = skin->UnlockTamagochiLevel(); level > 0 && level <= _pet.CurrentLevel())
            _skins.ForceUnlock(skin->skinId);
}

void TamagochiSkinUnlockGate::OnLevelUp(int level) {
    const SkinCharacter worn = _skins.SelectedCharacter();
    std::vector<std::string> unlocked;
    std::string newSkin;
    for (const SkinConfig* skin : _database.AllSkins()) {
        const int unlockLevel = skin->UnlockTamagochiLevel();
        // Below 1 means that the skin is not tied to a level. A jump from 3 to 6 also passes skins
        // of 4 and 5, but just one of level 6 can be put on.
        if (unlockLevel < 1 || unlockLevel > level) continue;
        // Asked before ForceUnlock, or the list sent to analytics would stay empty.
        if (!_skins.IsUnlocked(skin->skinId)) unlocked.push_back(skin->skinId);
        _skins.ForceUnlock(skin->skinId);
        if (unlockLevel == level && skin->character == worn) {
            _skins.Select(skin->skinId, "level_up");
            newSkin = skin->skinId;
        }
    }
    using namespace AnalyticsConstants;
    _analytics.TrySendEvent(Events::Tamagochi::LevelUp,
                            {{Properties::Tamagochi::NewLevel, static_cast<int64_t>(level)},
                             {Properties::Tamagochi::NewSkin, newSkin},
                             {Properties::Tamagochi::UnlockedSkins, fmt::format("{}", fmt::join(unlocked, ","))}});
}

} // namespace Vostrelin
