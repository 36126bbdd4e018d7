#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class PigController;

/// A giant who stands by the course and swats at the pig.
// TODO(hazards): the giant. No city has one yet.
class Giant final : public Component {
public:
    void SetPig(Ref<PigController>) {}
    void ResetAi() {}
    void PausePatrol() {}
    void ResumePatrol() {}
    void SnapToStartPose() {}
};

} // namespace Vostrelin
