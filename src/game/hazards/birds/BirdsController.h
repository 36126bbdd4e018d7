#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// A flock of birds over the course.
// TODO(hazards): the flock. No city has one yet.
class BirdsController final : public Component {
public:
    void StartBirds() {}
    void StopBirds() {}
    void ShuffleCenters() {}
};

} // namespace Vostrelin
