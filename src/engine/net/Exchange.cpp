#include "engine/net/Exchange.h"

#include "engine/async/Waits.h"
#include "engine/core/Runtime.h"
#include "engine/net/Network.h"

namespace Engine {

using namespace std::chrono;

Task<Exchange::End> Exchange::Run(bool loopback, double timeoutSeconds, CancellationToken ct) {
    const Clock& clock = Runtime::Current().Clock();
    const NetworkConditions& conditions = Network::Conditions();
    const double start = clock.Seconds();
    const double askAt = start + conditions.latencySeconds;
    milliseconds patience = loopback && clock.IsVirtual() ? conditions.patience : 0ms;

    // On a real clock the question goes out at once rather than a frame later: a start that asks its server a chain
    // of questions would otherwise wait a whole frame before each.
    if (!clock.IsVirtual() && conditions.connected && clock.Seconds() >= askAt && PollFor(0ms)) co_return End::Answered;

    // One long frame must not use up the time-out before the question has even gone out.
    for (bool firstFrame = true;; firstFrame = false) {
        co_await NextFrame(ct);
        if (!conditions.connected) co_return End::Offline;
        if (clock.Seconds() >= askAt && PollFor(std::exchange(patience, 0ms))) co_return End::Answered;
        if (!firstFrame && timeoutSeconds > 0 && clock.Seconds() - start >= timeoutSeconds) co_return End::TimedOut;
    }
}

bool Exchange::PollFor(milliseconds patience) {
    const auto deadline = steady_clock::now() + patience;
    while (!Poll(patience)) {
        patience = ceil<milliseconds>(deadline - steady_clock::now());
        if (patience <= 0ms) return false;
    }
    return true;
}

} // namespace Engine
