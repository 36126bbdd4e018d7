/*
 * Swaps a level's fog into the global render settings and puts the former fog back on revert, with
 * a lasting switch that keeps fog off through both.
 */
#include "game/device/fog/FogService.h"

#include "engine/render/Rendering.h"
#include "game/levels/LevelConfig.h"
#include "game/levels/city/AutoInstancer.h"

namespace Vostrelin {

void FogService::ApplyConfig(const std::optional<LevelFogConfig>& config) {
    if (!config || !config->overrideFog) return;
    Fog& fog = Rendering::Settings().atmosphere.fog;
    // Copied before the first field changes, so that the revert restores the whole fog.
    _saved = fog;
    fog.enabled = config->fogEnabled && !_isFogGloballyDisabled;
    fog.color = config->fogColor;
    fog.density = config->fogDensity;
    fog.start = config->fogStartDistance;
    fog.end = config->fogEndDistance;
}

void FogService::RevertConfig() {
    if (!_saved) return;
    Fog& fog = Rendering::Settings().atmosphere.fog;
    fog = *std::exchange(_saved, std::nullopt);
    // The copy may predate DisableGlobal and still say enabled.
    if (_isFogGloballyDisabled) fog.enabled = false;
}

void FogService::DisableGlobal() {
    _isFogGloballyDisabled = true;
    Rendering::Settings().atmosphere.fog.enabled = false;
    AutoInstancer::SetMaxDrawDistance(0);
}

} // namespace Vostrelin
