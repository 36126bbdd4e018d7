#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class PigController;
struct PigFlightRuntimeConfig;

/// The items that the player has won from swag boxes.
// TODO(swag): none can be won yet.
class SwagBoxService {
public:
    bool CanOpenBox() const { return false; }
    void ApplyToPig(PigController&) const {}
    void ApplyToRuntimeConfig(PigFlightRuntimeConfig&) const {}

    Event<> OnEquippedChanged;
    Event<> OnUnlockStateChanged;
};

} // namespace Vostrelin
