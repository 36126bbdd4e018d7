#pragma once

#include "game/race/match/Standing.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The result screen's answer.
enum class RaceResultChoice { Exit = 0, PlayAgain = 1 };

// TODO(race): the race's podium state; until it is built the results lead straight back to the race menu.
/// The podium of a finished race and the player's choice of what next.
class RaceResultState final {
public:
    void Setup(std::vector<Standing>, std::string, bool, float) {}
    Task<RaceResultChoice> ChoiceAsync(CancellationToken) { co_return RaceResultChoice::Exit; }
};

} // namespace Vostrelin
