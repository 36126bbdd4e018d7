#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class CameraController;
class LevelController;

// TODO(race): every racer's slingshot on one line and the camera's flight to the local one; until it is built all
// racers start from the city's own slingshot.
/// The racers' slingshots side by side at the start, and the camera's preview of them.
class RaceStartLine {
public:
    RaceStartLine(LevelController&, CameraController&) {}
    void Begin(const std::vector<std::string>&, const std::string&, int32_t) {}
    void End() {}
    void FlyToLocal(float) {}
    void EndPreview() {}
    Vector3 OffsetOf(const std::string&) const { return VectorZero; }
    bool TryGetOffset(const std::string&, Vector3&) const { return false; }
};

} // namespace Vostrelin
