#pragma once

#include "engine/core/Runtime.h"

#include <chrono>

namespace Tools {

/// Keeps a runtime on the virtual clock to the machine's time: at the end of each frame it waits until the machine's
/// clock has come as far as the frames since it was made, so that the game never runs ahead of it. Frames that fell
/// behind run at once until they have caught up. A jump of the clock (`Clock::Advance`) is not waited for.
class PaceKeeper : public Engine::System {
public:
    void Run(Engine::Phase phase) override;

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
    double _framesSeconds = 0;
};

} // namespace Tools
