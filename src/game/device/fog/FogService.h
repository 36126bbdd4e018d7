#pragma once

#include "engine/render/RenderSettings.h"
#include "game/common/IService.h"

namespace Vostrelin {

struct LevelFogConfig;

/// Lets a level replace the distance fog while it is loaded. There is one saved slot: configs do not nest.
class FogService final : public IService {
public:
    void ApplyConfig(const std::optional<LevelFogConfig>& config);
    void RevertConfig();
    /// For the rest of the run. With no fog to hide where instanced scenery stops, it is drawn as far as the view
    /// reaches.
    void DisableGlobal();

private:
    std::optional<Fog> _saved;
    bool _isFogGloballyDisabled = false;
};

} // namespace Vostrelin
