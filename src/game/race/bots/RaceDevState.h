#pragma once

#include <string>

namespace Vostrelin {

/// Testers' overrides of the race timings and the bots' bodies, set from the developer panel.
/// Zero or below means the remote value.
struct RaceDevState {
    static inline int AfterFirstFinishSeconds = 0;
    static inline int RaceCapSeconds = 0;
    static inline int QuickWaitSeconds = 0;
    /// Draws the host's own bot pigs, which otherwise fly unseen behind their ghosts.
    static inline bool ShowBotBodies = false;
    static inline std::string Note;

    /// What the developer panel shows.
    static std::string Line();
    /// Back to the start values, as a new game instance finds them.
    static void Reset();
};

} // namespace Vostrelin
