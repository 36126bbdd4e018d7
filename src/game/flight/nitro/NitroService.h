#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The player's nitro charges.
// TODO(nitro): none can be earned or bought yet.
class NitroService {
public:
    Event<int> OnChargesChanged;

    int Charges() const { return 0; }
    /// Metres flown, which earn free charges.
    void AddDistance(float) {}
    void SetLevelMultiplier(float) {}
};

} // namespace Vostrelin
