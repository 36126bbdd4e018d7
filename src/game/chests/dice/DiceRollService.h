#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Picks the faces of the dice.
// TODO(dice): the forced rolls and the weights.
class DiceRollService {
public:
    int NextFace() { return 1; }
};

} // namespace Vostrelin
