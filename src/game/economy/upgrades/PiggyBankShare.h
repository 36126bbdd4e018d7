#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The piggy bank's part in the cards, below it: a share of each coin-paid upgrade, and a threshold that follows the
/// city's income. The piggy bank answers.
class PiggyBankShare {
public:
    virtual ~PiggyBankShare() = default;

    /// After a coin-paid upgrade: puts a share of its price aside, saved before the first wait so that it joins the
    /// purchase's write, flies it from the card into the widget, and opens the popup once the gate has passed if the
    /// bank is now full.
    virtual Task<> AddBalanceFromUserWinning(double winningAmount, Ref<Node> spawnIcon, Task<> popupShowGate = {}) = 0;
    virtual void RefreshThresholdIfNeeded() = 0;
};

} // namespace Vostrelin
