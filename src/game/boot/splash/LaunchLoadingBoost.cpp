#include "game/boot/splash/LaunchLoadingBoost.h"

#include "engine/core/Enum.h"
#include "game/common/Game.h"

namespace Vostrelin {

void LaunchLoadingBoost::Apply() {
    if (std::exchange(_applied, true)) return;
    _savedLoadingPriority = GetLoadingPriority();
    SetLoadingPriority(BoostedLoadingPriority);
    Log::Info("[LaunchLoadingBoost] loading priority {} → {} for the MainScene load", EnumName(_savedLoadingPriority),
              EnumName(BoostedLoadingPriority));
}

void LaunchLoadingBoost::Restore() {
    if (!std::exchange(_applied, false)) return;
    if (GetLoadingPriority() == BoostedLoadingPriority) SetLoadingPriority(_savedLoadingPriority);
    Log::Info("[LaunchLoadingBoost] loading priority restored to {}", EnumName(_savedLoadingPriority));
}

} // namespace Vostrelin
