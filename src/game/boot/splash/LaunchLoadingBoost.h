#pragma once

#include "engine/core/SideBySide.h"

namespace Vostrelin {

/// Gives the main scene's load the whole machine, and its frames time to get it onto the GPU: the splash stands
/// still meanwhile, so the frames may stutter.
class LaunchLoadingBoost {
public:
    static constexpr Engine::LoadingPriority BoostedLoadingPriority = Engine::LoadingPriority::High;
    /// At least this much of each frame goes to getting what is loaded onto the GPU.
    static constexpr int BoostedUploadTimeSliceMs = 8;

    /// Once; a second call before `Restore` does nothing.
    static void Apply();
    /// Puts the earlier priority and upload time slice back, each unless someone else has changed it in the meantime.
    static void Restore();

private:
    static inline bool _applied = false;
    static inline Engine::LoadingPriority _savedLoadingPriority = Engine::LoadingPriority::Normal;
    static inline int _savedUploadTimeSliceMs = 0;
};

} // namespace Vostrelin
