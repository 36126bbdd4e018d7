/*
 * Ends the process at once or after a real-time delay, both through the replaceable `exitProcess`.
 */
#include "game/common/ads/AppKiller.h"

#include "engine/core/Format.h"
#include "game/common/SnoutlyLogger.h"

#include <cstdlib>

namespace Vostrelin {

namespace {

// Takes `what` by value so that the text outlives the caller during the wait.
Task<> KillAfterAsync(int delayMs, std::string what) {
    co_await DelayRealtime(delayMs / 1000.0);
    AppKiller::KillNow(what);
}

} // namespace

// `_Exit` skips destructors and `atexit` handlers, so nothing gets a chance to save.
std::function<void()> AppKiller::exitProcess = [] { std::_Exit(1); };

void AppKiller::KillNow(const std::string&) {
    try {
        exitProcess();
    } catch (const std::exception& error) {
        SnoutlyLogger::LogWarning(std::string("Cheat: could not kill the app: ") + error.what());
    }
}

void AppKiller::KillAfter(int delayMs, std::string what) {
    SnoutlyLogger::LogWarning(Format("Cheat: killing the app {0} ms into {1}.", delayMs, what));
    KillAfterAsync(delayMs, std::move(what)).Forget();
}

} // namespace Vostrelin
