#pragma once

#include "engine/core/SideBySide.h"

namespace Vostrelin {

/// Gives the main scene's load the whole machine: the splash stands still meanwhile, so the frames may stutter.
class LaunchLoadingBoost {
public:
    static constexpr Engine::LoadingPriority BoostedLoadingPriority = Engine::LoadingPriority::High;

    /// Once; a second call before `Restore` does nothing.
    static void Apply();
    /// Puts the earlier priority back, unless someone else has changed it in the meantime.
    static void Restore();

private:
    static inline bool _applied = false;
    static inline Engine::LoadingPriority _savedLoadingPriority = Engine::LoadingPriority::Normal;
};

} // namespace Vostrelin
