#pragma once

#include "game/common/Game.h"

namespace Engine {
class ParticleSystem;
}

namespace Vostrelin {

/// One stream of speed lines in front of the main camera.
class SpeedLines {
public:
    /// Does nothing while the stream runs, or without lines or a main camera.
    void Start(const Template& source, float distance, float alpha = 1);
    /// Lets the lines that are under way fly out.
    void Stop();
    void StopImmediate();

private:
    Ref<ParticleSystem> _particles;
};

} // namespace Vostrelin
