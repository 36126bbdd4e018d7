/*
 * Decides whether the chapter's chest is owed, pays it through the rewards popup and reports what
 * was received. ReadRewardState runs at opening and sets `_rewardKey` and `_grantPending`;
 * GrantPendingRewardAsync later uses up that flag. Progress of a payout lives in the save as a
 * seed and a list of paid positions, so an interrupted payout can go on where it stopped.
 */
#include "engine/core/Random.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/Collections.h"
#include "game/economy/rewards/RewardService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/popup/RewardsPopupController.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/map/ChapterMapPopupController.h"
#include "game/levels/map/ChapterMapPopupView.h"
#include "game/levels/map/ChaptersRemoteConfig.h"
#include "game/levels/progress/CityEntry.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

namespace {

std::string ItemNameOf(const IReward& reward) {
    if (const auto* money = reward.As<CurrencyReward>()) return EnumName(money->Currency);
    if (const auto* box = reward.As<SwagBoxReward>()) return EnumName(box->BoxType);
    return {};
}

// Being a set, it gives one counter for two rewards in the same currency. An empty result keeps
// the top bar from sliding in.
std::set<Currency> CountersFor(const RewardList& rewards) {
    std::set<Currency> currencies;
    for (const RewardPtr& reward : rewards)
        if (const auto* money = reward->As<CurrencyReward>(); money && money->Currency != Currency::Nitro)
            currencies.insert(money->Currency);
    return currencies;
}

} // namespace

RewardList ChapterMapPopupController::RewardsOf(int chapterIndex) const {
    // Without the chapters' configuration no chapter has a chest, and nothing is ever pending.
    return _configHolder ? _configHolder->GetRemoteConfig().GetRewards(chapterIndex) : RewardList{};
}

void ChapterMapPopupController::ReadRewardState() {
    RazUvorOziz& data = _saveController->GameData();
    const bool movedOn = IsFinishSequence() && !_lastCityJustPassed;
    // After a finish the economy index is already one ahead: at 10 the key is taken from 9. After
    // the last city it has not moved, so nothing is subtracted.
    _rewardKey = _levelsDatabase->ChapterRewardKey(data.economyLevelIndex - (movedOn ? 1 : 0));
    // `_grantPending` stays false here, so a replay choice does not pay a chest.
    if (_mode == ChapterMapMode::ReplayChoice) return;
    _grantPending = _chapterCompleted && !data.IsChapterRewardGranted(_rewardKey) && !RewardsOf(_chapterIndex).empty();

    // A chapter in progress cannot have been paid: such a key is left over from another list of cities.
    const bool inProgress = !_chapterCompleted && !data.IsVisitingCity() && !CityEntry::IsOnPassedLastCity(data);
    // With key 3, noted keys 1, 2, 3 and 4 shrink to 1 and 2. The save is written only if
    // something was removed.
    if (inProgress && std::erase_if(data.grantedChapterRewards, [this](int key) { return key >= _rewardKey; }) > 0)
        _saveController->SaveGame();
}

/// Each reward lands in one write with the note that it is paid, so a kill between two of them pays neither twice, and
/// a popup opened again after a kill offers only what is still owed.
Task<> ChapterMapPopupController::GrantPendingRewardAsync(CancellationToken ct) {
    // Clearing the flag before the first wait makes a second call return at once.
    if (!std::exchange(_grantPending, false)) co_return;
    RazUvorOziz& data = _saveController->GameData();
    data.BeginChapterRewardGrant(_rewardKey, static_cast<int64_t>(Random::Shared().NextBits()));
    // The configuration needs no check here: `_grantPending` is set only if RewardsOf found
    // rewards. Paid items are noted by position, so the same seed must give the same list in the
    // same order.
    const RewardList all = _configHolder->GetRemoteConfig().GetGrantedRewards(_chapterIndex, data.chapterRewardSeed);
    RewardList owed;
    for (size_t i = 0; i < all.size(); ++i)
        if (!Contains(data.chapterRewardItemsGranted, static_cast<int>(i))) owed.push_back(all[i]);
    // The popup receives all that is owed; this shorter list, taken before anything is granted,
    // serves the counters and analytics.
    RewardList kept = owed;
    std::erase_if(kept, [this](const RewardPtr& reward) {
        return CurrencyReward::AnyGrantsTickets({reward}) || !_rewardService->CanAcquire(reward);
    });
    co_await View().ShowTopBarAsync(CountersFor(kept), ct);

    const auto [handle, popup] = _popupService->PrepareModal<RewardsPopupController>();
    popup->Setup({.rewards = owed, .source = CurrencySource::ChapterReward, .useOwnCurrencyCounters = false});
    // Subscribed before the popup opens, so no grant is missed. The position is looked up in `all`
    // and not in `owed`: if item 0 is already paid, the first owed one is item 1.
    popup->Granted.Subscribe(this, [this, all](const RewardPtr& reward) {
        const auto at = std::ranges::find(all, reward);
        if (at == all.end()) return;
        AddDistinct(_saveController->GameData().chapterRewardItemsGranted, static_cast<int>(at - all.begin()));
        _saveController->SaveGame(); // within the grant's own write
    });
    co_await _popupService->OpenPreparedModal(popup, ct);
    co_await handle.Closed().WithCancellation(ct);

    // The chapter is marked as paid only once the popup has closed; until then the save holds just
    // the single items.
    RazUvorOziz& granted = _saveController->GameData();
    granted.MarkChapterRewardGranted(_rewardKey);
    _saveController->SaveGame();
    for (const RewardPtr& reward : kept)
        SendRewardGranted(*reward);
    View().SetReward(true, true);
    co_await View().HideTopBarAsync(ct);
}

// The item name is empty for a reward that is neither currency nor a swag box.
void ChapterMapPopupController::SendRewardGranted(const IReward& reward) {
    namespace Params = AnalyticsConstants::Properties::WorldMap;
    _analytics->TrySendEvent(AnalyticsConstants::Events::WorldMap::RewardGranted,
                             {{Params::Source, Source()},
                              {Params::Chapter, _chapterIndex + 1},
                              {Params::RewardKey, _rewardKey},
                              {Params::RewardType, reward.Sku()},
                              {Params::RewardItem, ItemNameOf(reward)},
                              {Params::Amount, reward.GetAmount()}});
}

} // namespace Vostrelin
