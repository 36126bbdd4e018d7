#pragma once

#include "game/common/Game.h"
#include "game/saving/AbstractService.h"

namespace Vostrelin {

class PurchaseService;

struct UserActivityTrackData {
    int SessionIndex = 0;
    int LastSessionWithPaidShopPurchase = -1;

    void Describe(Fields& f);
};

/// Counts the launches, and remembers in which of them a paid item was last taken.
class UserActivityTrackService final : public AbstractService<UserActivityTrackData> {
public:
    explicit UserActivityTrackService(PurchaseService& purchases)
        : AbstractService("UserActivity"), _purchases(purchases) {}

    Task<> Initialize(CancellationToken ct) override;
    Task<> PostInitialize(CancellationToken ct) override;

    /// 1 in the first launch.
    int SessionIndex() const { return Data().SessionIndex; }
    /// -1 when never.
    int LastSessionWithPaidShopPurchase() const { return Data().LastSessionWithPaidShopPurchase; }

private:
    void HandlePaidPurchase();

    PurchaseService& _purchases;
};

} // namespace Vostrelin
