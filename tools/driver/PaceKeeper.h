#pragma once

#include "engine/core/Runtime.h"

#include <chrono>

namespace Tools {

/// Keeps a runtime on the virtual clock to the machine's time: at the end of each frame it waits until the machine's
/// clock has come as far as the frames since it was made, so that the game never runs ahead of it. Frames that fell
/// behind run at once until they have caught up. A jump of the clock (`Clock::Advance`) is not waited for.
///
/// A process that fell further behind than `MaxCatchUpSeconds` stood still: it was stopped, or stuck in one long step.
/// Its clock then jumps over the time lost, as a game's own clock does, rather than running the frames of it at once:
/// those would let its clock run seconds ahead of what the racers it meets have sent meanwhile, and it would take
/// them for gone.
class PaceKeeper : public Engine::System {
public:
    static constexpr double MaxCatchUpSeconds = 3;

    void Run(Engine::Phase phase) override;

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
    double _framesSeconds = 0;
};

} // namespace Tools
