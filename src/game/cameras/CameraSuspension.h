#pragma once

#include "game/common/Game.h"

namespace Engine {
class Camera;
}

namespace Vostrelin {

/// While a stage shows through a camera of its own, every other enabled camera is off.
class CameraSuspension {
public:
    void Suspend(const Node& stage);
    /// Those that still exist.
    void Resume();

private:
    std::vector<Ref<Camera>> _cameras;
};

} // namespace Vostrelin
