#pragma once

#include "engine/core/Runtime.h"
#include "game/common/Game.h"

namespace Vostrelin {

class PigMovement;
class ScoreCounter;

/// The one pig and the one counter of the ground-runner mode, which runs by itself in any scene that has them.
class GroundRunner final : public System {
public:
    Ref<PigMovement> pig;
    Ref<ScoreCounter> score;
};

} // namespace Vostrelin
