/*
 * Grants the item first, reports it second and opens the reveal last, so the player closing the
 * popup or a cancellation has no bearing on the grant or its event. The coroutine ends when the
 * popup is closed, which keeps a caller that awaits it from moving on early.
 */
#include "game/swag/rewards/SwagItemRewardHandler.h"

#include "game/analytics/AnalyticsService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/SwagItemRevealPopupController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

Task<> SwagItemRewardHandler::HandleInternal(SwagItemReward reward, std::string source, CancellationToken ct) {
    using namespace AnalyticsConstants::Properties::Swag;
    const SwagBoxDrop drop = _swag->GrantItem(reward.ItemId, source);
    const SwagBoxItemConfig* item = drop.Item;
    // A drop without an item is how the service answers an unknown id; no event or popup follows.
    if (!item) {
        Log::Warning("[SwagItemReward] Unknown swag item '{}' from '{}' - skipped.", reward.ItemId, source);
        co_return;
    }
    _analytics.TrySendEvent(AnalyticsConstants::Events::Swag::ItemGranted, {{Source, source},
                                                                            {ItemName, reward.ItemId},
                                                                            {ItemRarity, item->rarity},
                                                                            {ItemType, item->itemType},
                                                                            {IsNew, drop.IsNew}});
    const auto [handle, popup] = _popups.PrepareModal<SwagItemRevealPopupController>();
    popup->Setup(*item, drop.IsNew);
    co_await _popups.OpenPreparedModal(popup);
    co_await handle.Closed().WithCancellation(ct);
}

} // namespace Vostrelin
