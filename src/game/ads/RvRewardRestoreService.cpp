/*
 * Turns the record of an interrupted rewarded video into its reward. RestoreWhenIdleAsync guards
 * against overlap and waits for the popups to fall quiet. Then the record is taken from the
 * marker, Restore picks the grant by kind, the marker is told, an analytics event goes out, and a
 * popup follows if anything was granted. Skipped sleep and card upgrades take effect inside
 * Restore, whereas reward lists are handed on to the popup.
 */
#include "game/ads/RvRewardRestoreService.h"

#include "engine/core/DateTime.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/SnoutlyLogger.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/popup/RewardsPopupController.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/pet/TamagochiController.h"
#include "game/shop/FreeResourcesService.h"
#include "game/swag/SwagBoxService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

namespace {

constexpr double IdleWaitSeconds = 5;
constexpr char MainLine[] = "Reward restored!";
constexpr char RewardLine[] = "The game closed during the ad. Here is the reward you earned.";
constexpr char SkipSleepLine[] = "The game closed during the ad. The sleep has been skipped.";
constexpr char UpgradeLine[] = "The game closed during the ad. The card has been upgraded.";

// Whole seconds, with the fraction cut off: 1000 to 3500 gives 2. A stamp below 1 counts as not
// set and gives -1, which keeps it apart from a true 0.
int64_t SecondsBetween(int64_t fromMs, int64_t toMs) {
    return fromMs < 1 || toMs < 1 ? -1 : (toMs - fromMs) / 1000;
}

} // namespace

RvRewardRestoreService::RvRewardRestoreService(AdInProgressMarker& marker, FreeResourcesService& freeResources,
                                               SwagBoxService& swag, TamagochiController& pet,
                                               UpgradeController& upgrades, PopupService& popups,
                                               AnalyticsService& analytics)
    : _marker(marker), _freeResources(freeResources), _swag(swag), _pet(pet), _upgrades(upgrades), _popups(popups),
      _analytics(analytics) {}

Task<> RvRewardRestoreService::RestoreWhenIdleAsync() {
    if (_restoring || !_marker.HasRestorable()) co_return;
    _restoring = true;
    try {
        co_await RestoreOnceIdleAsync();
    } catch (const std::exception& error) {
        // Logged and not passed on, so that the flag below is cleared and a later call can try.
        SnoutlyLogger::LogException(error);
    }
    _restoring = false;
}

Task<> RvRewardRestoreService::RestoreOnceIdleAsync() {
    if (!co_await WaitUntilOrTimeout([this] { return !_popups.IsBusy(); }, IdleWaitSeconds)) co_return;
    const std::optional<AdInProgressMarker::Record> record = _marker.TakeRestorable();
    // The record may have gone during the wait, so the check made before it is not enough.
    if (!record) co_return;
    const RvRestoreInfo& info = record->Restore;
    Log::Info("[RvRewardRestore] Restoring the {} reward: {} '{}' x{}.", record->Placement, info.Kind, info.Key,
              info.Amount);
    co_await RestoreAsync(*record);
}

Task<> RvRewardRestoreService::RestoreAsync(AdInProgressMarker::Record record, CancellationToken ct) {
    const std::optional<Restored> restored = Restore(record.Restore, record.Placement);
    // Runs whether or not anything was granted, with no suspension between it and Restore.
    _marker.ForgetRestored();
    // Sent before the popup opens, so a refused reward is reported as well and a popup left open
    // does not hold the event back.
    SendRestored(record, restored.has_value(), restored ? restored->items : "");
    if (!restored) co_return;
    const auto popup = _popups.PrepareModal<RewardsPopupController>();
    popup.controller->Setup({.rewards = restored->rewards,
                             .source = CurrencySource::RvRestored,
                             .mainLine = MainLine,
                             .additionalLine = restored->line,
                             .longAdditionalLine = true});
    co_await _popups.OpenPreparedModal(popup.controller, ct);
    co_await popup.handle.Closed().WithCancellation(ct);
}

// Joins the entries with '|'. Currencies carry their amount rounded half to even, so 2.5 gives 2;
// other rewards count as 1, and those other than SwagBox get "Reward" after their name.
std::string RvRewardRestoreService::DescribeRewards(const RewardList& rewards) {
    std::string text;
    for (const RewardPtr& reward : rewards) {
        if (!text.empty()) text += '|';
        if (const auto* currency = reward->As<CurrencyReward>())
            text += fmt::format("{}:{:.0f}", EnumName(currency->Currency), RoundHalfEven(currency->Amount));
        else
            text += EnumName(reward->Sku()) + (reward->Sku() == SkuId::SwagBox ? ":1" : "Reward:1");
    }
    return text;
}

std::optional<RvRewardRestoreService::Restored> RvRewardRestoreService::Restore(const RvRestoreInfo& info,
                                                                                const std::string& placement) {
    RewardList rewards;
    if (info.Kind == RvRestoreInfo::KindFreeResource) {
        rewards = _freeResources.TakeRestoredRvPurchase(info.Key);
    } else if (info.Kind == RvRestoreInfo::KindSwagBox) {
        // Called for its effect alone: the list it returns is dropped, and the box built below
        // takes its place.
        _freeResources.TakeRestoredRvPurchase(info.Key);
        const auto box = std::make_shared<SwagBoxReward>();
        box->BoxType = static_cast<SwagBoxType>(info.Amount);
        box->Origin = SwagBoxOrigin{"shop", "", CurrencySource::RvRestored};
        // When no box can be opened the list stays empty, and the restore ends as not granted.
        if (_swag.CanOpenBox()) rewards = {box};
    } else if (info.Kind == RvRestoreInfo::KindNitro) {
        rewards = {MakeReward(Currency::Nitro, std::max(1, info.Amount))};
    } else if (info.Kind == RvRestoreInfo::KindSkipSleep) {
        if (!_pet.IsGrowing()) return std::nullopt;
        _pet.SkipGrow();
        return Restored{{}, "TamagochiSkipSleep:1", SkipSleepLine};
    } else if (info.Kind == RvRestoreInfo::KindUpgradeRv) {
        const auto category = ParseEnum<UpgradeCategory>(info.Key);
        // Comparing the name back accepts only the exact spelling; a key that parses but differs
        // from the category's own name finds no track.
        const UpgradeTrackConfig* track =
            category && EnumName(*category) == info.Key ? _upgrades.GetTrackByCategory(*category) : nullptr;
        if (track && _upgrades.ApplyRvUpgrade(*track)) return Restored{{}, "UpgradeRv" + info.Key + ":1", UpgradeLine};
    } else {
        Log::Warning("[RvRewardRestore] Unknown reward kind '{}' of {}.", info.Kind, placement);
    }
    // Also reached by an upgrade that was refused and by an unknown kind, since both leave the
    // list empty.
    if (rewards.empty()) return std::nullopt;
    return Restored{rewards, DescribeRewards(rewards), RewardLine};
}

void RvRewardRestoreService::SendRestored(const AdInProgressMarker::Record& record, bool granted,
                                          const std::string& items) {
    // secondsSinceShow runs up to now and secondsShowToReward up to the stored reward time; either
    // is -1 when one of its stamps is not set.
    _analytics.TrySendEvent(
        RestoredEvent,
        {{"placement", record.Placement},
         {"reward", record.Restore.Kind},
         {"rewardKey", record.Restore.Key},
         {"rewardItems", granted ? items : ""},
         {"amount", int64_t{record.Restore.Amount}},
         {"granted", granted},
         {"secondsSinceShow", SecondsBetween(record.StartedUtcMs, DateTime::UtcNow().ToUnixMilliseconds())},
         {"secondsShowToReward", SecondsBetween(record.StartedUtcMs, record.RewardedUtcMs)},
         {"shownInVersion", record.AppVersion}});
}

} // namespace Vostrelin
