/*
 * Raises the saved session counter once per initialization, then stamps its current value on the
 * save at each purchase the shop service reports.
 */
#include "game/liveops/UserActivityTrackService.h"

#include "game/saving/ProgressRecords.h"
#include "game/shop/PurchaseService.h"

namespace Vostrelin {

void UserActivityTrackData::Describe(Fields& f) {
    f("SessionIndex", SessionIndex);
    // Bounds are applied to a value just read; on writing, the counter goes out as it stands.
    if (f.IsReading()) SessionIndex = HeldToCountBounds("sessions", SessionIndex);
    f("LastSessionWithPaidShopPurchase", LastSessionWithPaidShopPurchase);
}

Task<> UserActivityTrackService::Initialize(CancellationToken) {
    // The counter starts at 0, so a new save reads 1 from here on.
    ++Data().SessionIndex;
    Save();
    Log::Info("[UserActivity] Session #{}", SessionIndex());
    return {};
}

Task<> UserActivityTrackService::PostInitialize(CancellationToken) {
    _purchases.OnItemPurchased.Subscribe(this, [this] { HandlePaidPurchase(); });
    return {};
}

void UserActivityTrackService::HandlePaidPurchase() {
    Data().LastSessionWithPaidShopPurchase = SessionIndex();
    Save();
    Log::Info("[UserActivity] Paid purchase recorded at session #{}", SessionIndex());
}

} // namespace Vostrelin
