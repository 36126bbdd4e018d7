#pragma once

#include "game/common/Game.h"
#include "game/levels/RaceLevelsConfig.h"

namespace Vostrelin {

/// The switchboard of a running race. The single-player code reads its flags and reports the local flight through
/// it, and so knows nothing of the race services. The match enters it when a round loads, opens the slingshot at
/// Go, closes it at the end, and leaves it on the way back.
class MultiplayerMode {
public:
    /// A race is loaded or running.
    bool IsActive() const { return _isActive; }
    bool IsLaunchAllowed() const { return _isLaunchAllowed; }
    int MapLevelIndex() const { return _mapLevelIndex; }
    /// The level of every upgrade track during the race.
    int CardsLevel() const { return _cardsLevel; }
    int PlacementSeed() const { return _placementSeed; }
    /// Absent: the city's own.
    const std::optional<RaceLevelConfig::WingsEntry>& Wings() const { return _wings; }

    void Enter(int mapLevelIndex, int cardsLevel, int placementSeed, std::optional<RaceLevelConfig::WingsEntry> wings);
    void Exit();
    void AllowLaunch();
    void BlockLaunch();
    void ReportLocalFlightFinished(float metres) const { OnLocalFlightFinished.Raise(metres); }
    void ReportLocalFinishLineCrossed() const { OnLocalFinishLineCrossed.Raise(); }

    Event<float> OnLocalFlightFinished;
    Event<> OnLocalFinishLineCrossed;
    Event<> OnLaunchAllowed;
    Event<> OnLaunchBlocked;

private:
    bool _isActive = false;
    bool _isLaunchAllowed = false;
    int _mapLevelIndex = 0;
    int _cardsLevel = 20;
    int _placementSeed = 0;
    std::optional<RaceLevelConfig::WingsEntry> _wings;
};

} // namespace Vostrelin
