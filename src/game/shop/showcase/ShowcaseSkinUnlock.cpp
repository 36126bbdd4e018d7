/*
 * Unlocks the configured skin unless the player already has it, then selects it if so configured.
 */
#include "game/shop/showcase/ShowcaseSkinUnlock.h"

#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {

REGISTER_COMPONENT(ShowcaseSkinUnlock);

void ShowcaseSkinUnlock::Describe(Fields& f) {
    f("_skinId", _skinId);
    f("_selectAfterUnlock", _selectAfterUnlock);
}

void ShowcaseSkinUnlock::Unlock() {
    if (_skinId.empty()) return;
    // Asked before the unlock, as afterwards the log could not tell a new skin from one already
    // owned.
    const bool newlyUnlocked = !_skins->IsUnlocked(_skinId);
    if (newlyUnlocked) _skins->ForceUnlock(_skinId);
    if (_selectAfterUnlock) _skins->Select(_skinId, "showcase");
    Log::Info("[Showcase] Skin '{}' newlyUnlocked={} selected={}", _skinId, newlyUnlocked ? "True" : "False",
              _selectAfterUnlock ? "True" : "False");
}

} // namespace Vostrelin
