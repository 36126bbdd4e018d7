#pragma once

#include "game/common/Game.h"
#include "game/race/match/Standing.h"

namespace Vostrelin {

class RaceResultScreen;

enum class RaceResultChoice { Exit = 0, PlayAgain = 1 };

/// What the race asks of the results' state: set it up before entering it, and wait for the player's choice there.
/// The results' state answers, in the flow above the race.
class RaceResultPage {
public:
    virtual ~RaceResultPage() = default;

    virtual void Setup(std::vector<Standing> standings, std::string localId, bool quickRace, float trackMetres) = 0;
    virtual Task<RaceResultChoice> ChoiceAsync() const = 0;
    virtual void Fill(RaceResultScreen& screen) = 0;
};

} // namespace Vostrelin
