/*
 * Keeps a race's settings and its launch permission, which is closed on entering and on leaving.
 */
#include "game/levels/MultiplayerMode.h"

namespace Vostrelin {

void MultiplayerMode::Enter(int mapLevelIndex, int cardsLevel, int placementSeed,
                            std::optional<RaceLevelConfig::WingsEntry> wings) {
    _wings = std::move(wings);
    _mapLevelIndex = mapLevelIndex;
    _cardsLevel = cardsLevel;
    _placementSeed = placementSeed;
    _isLaunchAllowed = false;
    _isActive = true;
}

void MultiplayerMode::Exit() {
    _wings.reset();
    _isActive = false;
    _isLaunchAllowed = false;
}

void MultiplayerMode::AllowLaunch() {
    // The exchange lets only the change from closed to open raise the event, while `BlockLaunch`
    // raises its own on each call.
    if (!std::exchange(_isLaunchAllowed, true)) OnLaunchAllowed.Raise();
}

void MultiplayerMode::BlockLaunch() {
    _isLaunchAllowed = false;
    OnLaunchBlocked.Raise();
}

} // namespace Vostrelin
