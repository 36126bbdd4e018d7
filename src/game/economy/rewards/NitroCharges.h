#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Nitro is paid as a currency, but kept as the flight's charges: the flight's nitro answers this for the rewards.
class NitroCharges {
public:
    virtual ~NitroCharges() = default;

    virtual void AddCharges(int amount) = 0;
    /// Adds them, and flies them from the middle of the screen to the nitro's button where it shows.
    virtual Task<> AddChargesVisualizedAsync(int amount) = 0;
};

} // namespace Vostrelin
