#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// A purchase that the store has completed.
struct StorePurchase {
    std::string productId;
    double price = 0;
    std::string currencyCode;
    std::string transactionId;
};

/// Tells of what the player has paid for.
// TODO(shop): the store. Until then nothing raises these.
class PurchaseService {
public:
    Event<const std::string&> OnItemPurchased;
    Event<const StorePurchase&> OnPurchaseRevenueReported;
    /// With the offer's id.
    Event<const std::string&> PaidOfferRewardsGranted;
};

} // namespace Vostrelin
