/*
 * Claims a finished weekly league result from the server and pays its rewards so that closing the
 * app midway neither loses nor doubles one. ClaimResultAsync handles a result the player accepts,
 * while RecoverClaimAsync settles a saved claim that the snapshot no longer lists. Both rely on
 * two saved values: ClaimingWeek, the week being claimed, and ClaimGranted, the positions already
 * paid in the list MapResult builds. The week is saved before the server is asked, positions are
 * saved as rewards land, and both are cleared once the claim is settled. The _claiming flag keeps
 * two payouts from overlapping.
 */
#include "engine/core/Format.h"
#include "engine/core/ScopeExit.h"
#include "engine/platform/Preferences.h"
#include "game/common/Collections.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/RewardService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/popup/RewardsPopupController.h"
#include "game/leagues/WeeklyLeaguesService.h"
#include "game/ui/popups/PopupService.h"

#include <fmt/format.h>

namespace Vostrelin {

// The league is clamped for the reward lookup alone; LeagueIndex keeps the number the server sent.
// Null rewards are dropped here, which lets the granting methods dereference entries unchecked.
// Saved ClaimGranted positions count entries of this filtered list, so its order must stay the
// same between the first attempt and a resumed one.
WeeklyLeagueResult WeeklyLeaguesService::MapResult(const WeeklyLeagueServerResult& result) const {
    WeeklyLeagueResult mapped{.WeekNumber = result.Week,
                              .LeagueIndex = result.League,
                              .NewLeagueIndex = result.NewLeague,
                              .Place = result.Place,
                              .Meters = result.Meters};
    if (const std::optional<WeeklyLeagueConfig> league = GetLeague(ClampLeague(result.League)))
        for (const RewardPtr& reward : league->GetRewards(result.Place))
            if (reward) mapped.Rewards.push_back(reward);
    return mapped;
}

// League numbers are zero-based inside and one-based in the log and in league_index: League 2 with
// NewLeague 3 logs "3 -> 4" and is reported as promoted. The best distance is the larger of Top
// and the player's own, so Top 900 with Meters 950 reports 950.
void WeeklyLeaguesService::SendFinished(const WeeklyLeagueServerResult& result) {
    Log::Info("{} Week {} finished: place {}, {} m, league {} -> {}", LogTag, result.Week, result.Place, result.Meters,
              result.League + 1, result.NewLeague + 1);
    const auto name = [this](int index) {
        const std::optional<WeeklyLeagueConfig> league = GetLeague(ClampLeague(index));
        return league ? AnalyticsValue(league->Name) : AnalyticsValue();
    };
    SendEvent("weekly_league_iteration_finished",
              {{"iteration_id", static_cast<int64_t>(result.Week)},
               {"league", name(result.League)},
               {"league_index", static_cast<int64_t>(result.League + 1)},
               {"position", static_cast<int64_t>(result.Place)},
               {"meters", result.Meters},
               {"result", std::string(result.League < result.NewLeague   ? "promoted"
                                      : result.NewLeague < result.League ? "demoted"
                                                                         : "stayed")},
               {"new_league", name(result.NewLeague)},
               {"first_place_meters", std::max(result.Top, result.Meters)}});
}

Task<> WeeklyLeaguesService::ClaimResultAsync(RewardIcon icon) {
    // A week that the server has already marked claimed is owed by this record alone, so it is delivered first.
    const std::optional<WeeklyLeagueResult> result = _recovered ? _recovered : Data().PendingResult;
    // Nothing suspends between this test and setting _claiming, so a second call made while the
    // first one waits returns here.
    if (!result || _claiming) co_return;
    // Another week's claim has reached the server: it is finished first, and its week is never overwritten.
    if (Data().ClaimingWeek > 0 && Data().ClaimingWeek != result->WeekNumber) co_return;
    _claiming = true;
    // Clears the flag on each way out, including the early return after an unanswered request.
    const ScopeExit done([this] { _claiming = false; });

    // Must be read before ClaimingWeek is overwritten. A resumed claim keeps its granted positions
    // so that those rewards are skipped; a fresh one starts with none.
    const bool resumed = Data().ClaimingWeek == result->WeekNumber;
    if (!resumed) Data().ClaimGranted.clear();
    Data().ClaimingWeek = result->WeekNumber;
    Save();

    const WeeklyLeagueClaim claim = co_await _server.ClaimAsync(result->WeekNumber);
    // ClaimingWeek stays saved here, so the next call for this week counts as resumed and may be
    // paid even if the server reports a repeat.
    if (!claim.Answered) co_return;
    // A repeated answer pays only when this save had already begun the claim. With ClaimingWeek at
    // 0 on entry, a repeat grants nothing and the week is just cleared below.
    if (claim.Result && (!claim.Repeated || resumed)) {
        const RewardList rewards = MapResult(*claim.Result).Rewards;
        if (!rewards.empty()) {
            co_await GrantRewardsAsync(rewards, icon);
            const std::optional<WeeklyLeagueConfig> league = GetLeague(ClampLeague(claim.Result->League));
            SendEvent("weekly_league_reward_claimed", {{"iteration_id", static_cast<int64_t>(claim.Result->Week)},
                                                       {"league", league ? league->Name : std::string()},
                                                       {"position", static_cast<int64_t>(claim.Result->Place)},
                                                       {"reward", Describe(rewards)}});
        }
    }

    Data().ClaimingWeek = 0;
    Data().ClaimGranted.clear();
    if (_recovered && _recovered->WeekNumber == result->WeekNumber) _recovered.reset();
    // The week leaves the snapshot too, or the choice of the next pending result below could offer
    // it again.
    if (_snapshot)
        std::erase_if(_snapshot->Results,
                      [week = result->WeekNumber](const WeeklyLeagueServerResult& r) { return r.Week == week; });
    Data().PendingResult.reset();
    // A recovered result of another week goes first, then the oldest week left in the snapshot:
    // weeks 14 and 12 give 12. With neither, no result stays pending.
    if (_recovered) {
        Data().PendingResult = _recovered;
    } else if (_snapshot && !_snapshot->Results.empty()) {
        Data().PendingResult =
            MapResult(*std::ranges::min_element(_snapshot->Results, {}, &WeeklyLeagueServerResult::Week));
    }
    Save();
    Changed.Raise();
}

// Swag items are granted directly, one after another; the remaining rewards go together into one
// popup. Positions already in ClaimGranted are left out of both passes, and a claim with nothing
// left opens no popup. The list is taken by value so that it outlives the waits.
Task<> WeeklyLeaguesService::GrantRewardsAsync(RewardList rewards, RewardIcon icon) {
    const auto granted = [this](int index) { return Contains(Data().ClaimGranted, index); };
    for (int i = 0; i < static_cast<int>(rewards.size()); ++i)
        if (rewards[static_cast<size_t>(i)]->As<SwagItemReward>() && !granted(i)) co_await GrantOneAsync(rewards, i);
    RewardList rest;
    for (int i = 0; i < static_cast<int>(rewards.size()); ++i)
        if (!rewards[static_cast<size_t>(i)]->As<SwagItemReward>() && !granted(i))
            rest.push_back(rewards[static_cast<size_t>(i)]);
    if (rest.empty()) co_return;
    auto prepared = _popups.PrepareModal<RewardsPopupController>();
    prepared.controller->Setup({.rewards = rest, .source = CurrencySource::Leagues, .icon = icon});
    // The position is looked up in the full list, not in rest, because ClaimGranted counts the
    // full list. With an item at 0 and a currency at 1, the currency is first in rest but is
    // marked as 1. Subscribing before the popup opens catches its first grant.
    prepared.controller->Granted.Subscribe(this, [this, rewards](const RewardPtr& reward) {
        if (const auto found = std::ranges::find(rewards, reward); found != rewards.end())
            MarkClaimGranted(static_cast<int>(found - rewards.begin()));
    });
    co_await _popups.OpenPreparedModal(prepared.controller);
    // The caller clears the claim after this returns, so the wait lasts until the popup has
    // closed.
    co_await prepared.handle.Closed();
}

// Pays what is left in list order without a popup: with positions 0 and 2 saved out of four, it
// grants 1 and 3.
Task<> WeeklyLeaguesService::GrantRestSilentlyAsync(RewardList rewards) {
    for (int i = 0; i < static_cast<int>(rewards.size()); ++i)
        if (!Contains(Data().ClaimGranted, i)) co_await GrantOneAsync(rewards, i);
}

Task<> WeeklyLeaguesService::GrantOneAsync(const RewardList& rewards, int index) {
    Task<> grant;
    {
        // A handler applies its reward before its first wait: the reward and its index land together, or neither.
        Preferences::Batch batch;
        grant = _rewards.AcquireReward(rewards[static_cast<size_t>(index)], {}, CurrencySource::Leagues,
                                       [this, index] { MarkClaimGranted(index); });
        batch.Commit();
    }
    // Awaited outside the block so that the preferences batch is not held open while the grant
    // waits.
    co_await grant;
}

// Appends without looking for a duplicate; the granting loops test the position before they start
// a grant.
void WeeklyLeaguesService::MarkClaimGranted(int index) {
    Data().ClaimGranted.push_back(index);
    Save();
}

// A week still listed in the snapshot can be resumed through ClaimResultAsync, so recovery is for
// a saved week that is absent from it. Without a snapshot the absence can't be known, and the
// answer is false.
bool WeeklyLeaguesService::RecoveryPending() const {
    return Data().ClaimingWeek >= 1 && !_claiming && !_recovered && _snapshot &&
           std::ranges::none_of(_snapshot->Results, [week = Data().ClaimingWeek](const WeeklyLeagueServerResult& r) {
               return r.Week == week;
           });
}

Task<> WeeklyLeaguesService::RecoverClaimAsync() {
    const int week = Data().ClaimingWeek;
    const WeeklyLeagueClaim claim = co_await _server.ClaimAsync(week);
    // The saved claim may have been settled or replaced during the wait, so the answer counts only
    // while ClaimingWeek is still the week that was asked about.
    if (!claim.Answered || Data().ClaimingWeek != week) co_return;
    // A saved position proves that granting had begun, so the rest is paid without a second popup.
    // With none saved, the whole result is offered again in the branch below.
    if (claim.Result && !Data().ClaimGranted.empty()) {
        Log::Info("{} week {}: the app closed while granting, the rest of the reward is granted silently", LogTag,
                  week);
        // Holds off ClaimResultAsync, which would otherwise pay the same week during these waits.
        _claiming = true;
        {
            const ScopeExit done([this] { _claiming = false; });
            co_await GrantRestSilentlyAsync(MapResult(*claim.Result).Rewards);
        }
        Data().ClaimingWeek = 0;
        Data().ClaimGranted.clear();
        Save();
        Changed.Raise();
    } else if (claim.Result) {
        Log::Info("{} week {}: the reward claimed before the app closed is offered again", LogTag, week);
        // ClaimingWeek is left set on purpose: ClaimResultAsync then sees a resumed claim and
        // accepts the server's repeated answer.
        _recovered = MapResult(*claim.Result);
        // Offered at once, even over another pending week: the server will not list this one again.
        Data().PendingResult = _recovered;
        Save();
        WeekFinished.Raise();
        Changed.Raise();
    } else {
        Log::Warning("{} week {}: the server has no result to claim, dropped", LogTag, week);
        // Dropping the week ends RecoveryPending and lets ClaimResultAsync take other weeks again.
        Data().ClaimingWeek = 0;
        Data().ClaimGranted.clear();
        Save();
    }
}

// Builds the comma-separated reward text for analytics: skin "a" and prop "b" give
// "Skin:a,Prop:b", and an empty list gives an empty string.
std::string WeeklyLeaguesService::Describe(const RewardList& rewards) {
    std::vector<std::string> parts;
    for (const RewardPtr& reward : rewards) {
        if (!reward) continue;
        if (const auto* currency = reward->As<CurrencyReward>())
            parts.push_back(Format("{0}x{1:0}", currency->Currency, currency->Amount));
        else if (const auto* box = reward->As<SwagBoxReward>())
            parts.push_back(fmt::format("{}Boxx{}", EnumName(box->BoxType), box->Count));
        else if (const auto* skin = reward->As<SkinReward>())
            parts.push_back("Skin:" + skin->SkinId);
        else if (const auto* prop = reward->As<PropReward>())
            parts.push_back("Prop:" + prop->PropId);
        else if (const auto* item = reward->As<SwagItemReward>())
            parts.push_back("Swag:" + item->ItemId);
        else {
            // For a polymorphic object typeid gives the dynamic type, so a reward with no branch
            // above is still reported under its own type.
            const IReward& other = *reward;
            parts.push_back(TypeName(typeid(other)));
        }
    }
    return fmt::format("{}", fmt::join(parts, ","));
}

} // namespace Vostrelin
