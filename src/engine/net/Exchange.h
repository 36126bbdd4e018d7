#pragma once

#include "engine/async/Task.h"

#include <chrono>

namespace Engine {

/// One question to the network and its answer, carried forward by the frame loop. This is the one place that knows
/// of time-outs, `NetworkConditions` and the virtual clock; HTTP, DNS and UDP only say how to poll.
class Exchange {
public:
    enum class End { Answered, TimedOut, Offline };

    virtual ~Exchange() = default;

    /// Polls once in every frame from the next on, and on a real clock once at the call too. On a virtual clock the
    /// frame itself waits for a loopback peer, so the answer always arrives in the same frame. The exchange must
    /// outlive the task. 0 seconds is no time-out.
    Task<End> Run(bool loopback, double timeoutSeconds, CancellationToken ct);

protected:
    /// Asks at the first call. True once the exchange is over; may block for up to `wait` to see that.
    virtual bool Poll(std::chrono::milliseconds wait) = 0;

private:
    bool PollFor(std::chrono::milliseconds patience);
};

} // namespace Engine
