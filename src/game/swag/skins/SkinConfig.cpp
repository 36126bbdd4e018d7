/*
 * Binds a skin's fields to their data keys and derives its growth from the pet level.
 */
#include "game/swag/skins/SkinConfig.h"

#include "game/common/Currency.h"
#include "game/swag/skins/SkinUnlockLevels.h"

namespace Vostrelin {

void SkinConfig::Describe(Fields& f) {
    f("skinId", skinId);
    f("displayName", displayName);
    f("character", character);
    f("description", description);
    f("preview", preview);
    f("currency", currency);
    f("cost", cost);
    f("unlockTamagochiLevel", unlockTamagochiLevel);
    f("skinPrefab", skinPrefab);
    f("skinPosition", skinPosition);
}

int SkinConfig::UnlockTamagochiLevel() const {
    return SkinUnlockLevels::TryGet(skinId).value_or(unlockTamagochiLevel);
}

int SkinConfig::GetSkinLevel(int tamagochiLevel) const {
    // With an unlock level of 10, pet levels 9 and 10 give 0, 12 gives 2 and 20 stops at 5.
    return Clamp(tamagochiLevel - UnlockTamagochiLevel(), 0, MaxSkinLevel);
}

} // namespace Vostrelin
