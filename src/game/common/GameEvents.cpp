/*
 * Stores the buy arguments before raising the event, so its subscribers read the new values; a
 * celebration nobody is subscribed to becomes a flag instead.
 */
#include "game/common/GameEvents.h"

namespace Vostrelin {

void GameEvents::RequestBuy(bool fromTamagochi, bool withDiscount, bool forced) {
    BuyFromTamagochi = fromTamagochi;
    BuyWithDiscount = withDiscount;
    BuyForced = forced;
    OnBuyStateRequested.Raise();
}

void GameEvents::RequestPurchaseCelebration() {
    if (OnPurchaseCelebrationRequested.HasSubscribers())
        OnPurchaseCelebrationRequested.Raise();
    else
        PendingPurchaseCelebration = true;
}

} // namespace Vostrelin
