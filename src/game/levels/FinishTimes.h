#pragma once

#include "game/levels/LevelFinishResult.h"

namespace Vostrelin {

/// Where a city's finish time goes when the pig crosses its line: the level boards answer, above the city.
class FinishTimes {
public:
    virtual ~FinishTimes() = default;

    virtual LevelFinishResult RecordFinish(int level, int flightMs, const std::string& layout,
                                           bool firstCompletion) = 0;
    /// Starts fetching the board that the finish will show.
    virtual void PrefetchFinishBoard(int level) = 0;
};

} // namespace Vostrelin
