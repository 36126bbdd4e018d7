#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class PigController;
struct PigFlightRuntimeConfig;

/// The props that the player owns and the pig wears.
// TODO(swag): none can be owned yet.
class PropsService {
public:
    void ApplyPropsToPig(PigController&) const {}
    void ApplyToRuntimeConfig(PigFlightRuntimeConfig&) const {}

    Event<> OnPropsChanged;
};

} // namespace Vostrelin
