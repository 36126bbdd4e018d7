/*
 * Raises the loading priority and the GPU upload time slice for one load, then puts both back. The
 * static flag pairs the two calls, so a Restore without an Apply does nothing.
 */
#include "game/boot/splash/LaunchLoadingBoost.h"

#include "engine/core/Enum.h"
#include "engine/render/Rendering.h"
#include "game/common/Game.h"

namespace Vostrelin {

void LaunchLoadingBoost::Apply() {
    if (std::exchange(_applied, true)) return;
    _savedLoadingPriority = GetLoadingPriority();
    SetLoadingPriority(BoostedLoadingPriority);
    _savedUploadTimeSliceMs = Rendering::UploadTimeSliceMs();
    // Never lowers the slice: a saved 4 ms becomes 8, while a saved 12 ms stays 12. Restore
    // repeats the same max to tell whether the value is still the one set here.
    Rendering::SetUploadTimeSliceMs(std::max(_savedUploadTimeSliceMs, BoostedUploadTimeSliceMs));
    Log::Info("[LaunchLoadingBoost] loading priority {} → {} for the MainScene load", EnumName(_savedLoadingPriority),
              EnumName(BoostedLoadingPriority));
}

void LaunchLoadingBoost::Restore() {
    if (!std::exchange(_applied, false)) return;
    if (GetLoadingPriority() == BoostedLoadingPriority) SetLoadingPriority(_savedLoadingPriority);
    if (Rendering::UploadTimeSliceMs() == std::max(_savedUploadTimeSliceMs, BoostedUploadTimeSliceMs))
        Rendering::SetUploadTimeSliceMs(_savedUploadTimeSliceMs);
    Log::Info("[LaunchLoadingBoost] loading priority restored to {}", EnumName(_savedLoadingPriority));
}

} // namespace Vostrelin
