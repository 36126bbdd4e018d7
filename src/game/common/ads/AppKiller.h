#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// For developers: ends the app's process as a crash would, with nothing saved, so that what must survive a crash
/// can be tried.
class AppKiller {
public:
    /// How the process ends.
    static std::function<void()> exitProcess;

    /// At once. `what` only names the moment for the caller.
    static void KillNow(const std::string& what);
    /// Returns at once; the app ends `delayMs` of real time later, whatever the game does meanwhile.
    static void KillAfter(int delayMs, std::string what);
};

} // namespace Vostrelin
