/*
 * Turns a box reward into opened boxes, then popups. Every roll is finished before the first popup
 * opens, so a cancellation during the reveals cannot stop a box from being opened. Boxes that the
 * service cannot open are logged and sent to analytics before the reveals start.
 */
#include "game/swag/rewards/SwagBoxRewardHandler.h"

#include "game/analytics/AnalyticsService.h"
#include "game/swag/SwagBoxPopupController.h"
#include "game/swag/SwagBoxService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

bool SwagBoxRewardHandler::CanAcquire() const {
    return _swag->CanGrantRewardBox();
}

Task<> SwagBoxRewardHandler::HandleInternal(SwagBoxReward reward, std::string source, CancellationToken ct) {
    const SwagBoxOrigin origin = reward.Origin.value_or(SwagBoxOrigin{source});
    // A count of zero or less still gives one box.
    int left = std::max(reward.Count, 1);
    std::vector<SwagBoxRollResult> rolls;
    for (; left > 0 && _swag->CanGrantRewardBox(); --left) {
        _swag->UnlockByReward(origin.Source);
        // A seeded reward gives each box its own seed: with seed 40 the boxes use 40, 41 and so
        // on.
        SwagBoxRollResult roll = reward.Seed ? _swag->OpenBox(reward.BoxType, origin, *reward.Seed + std::ssize(rolls))
                                             : _swag->OpenBox(reward.BoxType, origin);
        // Leaving before `--left` counts the failed box as lost: of 3 boxes, a failure on the
        // second reports 2.
        if (roll.Drops.empty()) break;
        rolls.push_back(std::move(roll));
    }
    if (left > 0) ReportLost(reward.BoxType, origin, source, left);

    for (const SwagBoxRollResult& roll : rolls) {
        const auto [handle, popup] = _popups.PrepareModal<SwagBoxPopupController>();
        popup->Setup(roll, origin);
        co_await _popups.OpenPreparedModal(popup);
        co_await handle.Closed().WithCancellation(ct);
    }
}

void SwagBoxRewardHandler::ReportLost(SwagBoxType type, const SwagBoxOrigin& origin, const std::string& source,
                                      int lost) {
    using namespace AnalyticsConstants::Properties::Swag;
    Log::Warning("[SwagBoxReward] {} box could not open for source '{}', {} box(es) lost — no swag items configured.",
                 EnumName(type), source, lost);
    _analytics.TrySendEvent(
        AnalyticsConstants::Events::Swag::BoxRewardLost,
        {{Source, source}, {Campaign, origin.Campaign}, {Kind, origin.Kind}, {BoxType, type}, {Lost, lost}});
}

} // namespace Vostrelin
