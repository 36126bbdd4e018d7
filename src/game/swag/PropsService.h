#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Game.h"

namespace Vostrelin {

class PigController;
struct PigFlightRuntimeConfig;

struct PropConfig {
    std::string propName;
    Sprite icon;
};

/// The props that the player owns and the pig wears.
// TODO(swag): none can be owned yet.
class PropsService {
public:
    const PropConfig* GetPropConfig(const std::string& /*propId*/) const { return nullptr; }
    void UnlockProp(const std::string& /*propId*/) {}
    void ApplyPropsToPig(PigController&) const {}
    void ApplyToRuntimeConfig(PigFlightRuntimeConfig&) const {}

    Event<> OnPropsChanged;
};

} // namespace Vostrelin
