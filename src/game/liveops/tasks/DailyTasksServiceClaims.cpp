/*
 * Prices the daily tasks' rewards and pays them out. The queries resolve coin rewards through one
 * base amount, cached for a frame, and both claims follow one path: check, mark the claim as
 * running, pay and record in one batch, send the analytics event, play the show, then raise the
 * change event. The running marks live only in memory and block a second claim of the same reward
 * while the show plays, whereas the claimed flags live in the saved record.
 */
#include "game/ads/RvCardsRewardCalculator.h"
#include "game/analytics/AnalyticsService.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/RewardGrant.h"
#include "game/economy/rewards/Rewards.h"
#include "game/liveops/tasks/DailyTasksService.h"

#include <cmath>

namespace Vostrelin {

namespace {

// A null reward and one that is not a currency both count as not coins.
bool IsCoins(const RewardPtr& reward) {
    const auto* currency = reward ? reward->As<CurrencyReward>() : nullptr;
    return currency && currency->Currency == Currency::Coins;
}

} // namespace

double DailyTasksService::CoinsBase(const std::optional<std::string>& formula, bool useBalance) const {
    // Results are kept for one frame only, so repeated queries within a frame agree and cost one
    // calculation, while the next frame calculates afresh.
    if (_coinsBaseFrame != Time::FrameCount()) {
        _coinsBaseFrame = Time::FrameCount();
        _coinsBaseCache.clear();
    }
    // The prefix keeps the two balance modes of one formula apart: "x" gives "1|x" or "0|x". A
    // missing formula shares its entry with an empty one.
    const std::string key = (useBalance ? "1|" : "0|") + formula.value_or("");
    auto cached = _coinsBaseCache.find(key);
    if (cached == _coinsBaseCache.end()) {
        const RvCardsRewardCalculator* calculator = _calculator.Get();
        // A result of zero is cached as well, so a formula that gives nothing is not tried again
        // in the same frame.
        const double value =
            calculator ? calculator->TryCalculate(formula.value_or(""), DefaultCoinsFormula, useBalance).value_or(0)
                       : 0;
        cached = _coinsBaseCache.emplace(key, value).first;
    }
    // Saved with the record's next save; it stands in when a later formula gives nothing.
    if (cached->second > 0) Data().CoinsBase = cached->second;
    return Data().CoinsBase;
}

RewardList DailyTasksService::ResolveCoins(const RewardList& rewards, const std::optional<std::string>& formula,
                                           bool useBalance) const {
    if (rewards.empty()) return {};
    // The base is worked out only when a coin reward is in the list, so a list without coins
    // neither runs the calculator nor touches the saved base.
    return RvCardsRewardCalculator::ResolveCoins(
        rewards, std::ranges::any_of(rewards, IsCoins) ? CoinsBase(formula, useBalance) : 0);
}

RewardList DailyTasksService::TaskReward(int index) const {
    if (index < 0 || index >= TotalCount()) return {};
    const DailyTaskProgress& task = Tasks()[static_cast<size_t>(index)];
    return ResolveCoins(task.Reward, task.CoinsFormula, task.CoinsUseBalance.value_or(true));
}

RewardList DailyTasksService::StepReward() const {
    return ResolveCoins(Data().StepReward, Data().StepCoinsFormula, Data().StepCoinsUseBalance.value_or(true));
}

bool DailyTasksService::CanClaimTask(int index) const {
    // The range check has to come before the task is looked up below, as the lookup itself does
    // not check the index.
    if (IsClaiming(index) || !IterationActive() || index < 0 || index >= TotalCount()) return false;
    const DailyTaskProgress& task = Tasks()[static_cast<size_t>(index)];
    // A finished task whose reward list resolves to nothing is never claimable; AllRewardsClaimed
    // makes up for that by not waiting for its claim.
    return task.Completed() && !task.Claimed && !TaskReward(index).empty();
}

bool DailyTasksService::CanClaimDayReward() const {
    return !_claimingDayReward && IterationActive() && AllTasksCompleted() && !Data().RewardClaimed &&
           !StepReward().empty();
}

bool DailyTasksService::HasClaimable() const {
    if (CanClaimDayReward()) return true;
    for (int i = 0; i < TotalCount(); ++i)
        if (CanClaimTask(i)) return true;
    return false;
}

bool DailyTasksService::DayRewardClaimed() const {
    return IterationActive() && Data().RewardClaimed && !StepReward().empty();
}

// A claim still being shown counts as open, even though its flag is already saved. The result
// therefore turns true only after the last show has ended.
bool DailyTasksService::AllRewardsClaimed() const {
    if (!IterationActive() || TotalCount() < 1 || !_claimingTasks.empty() || _claimingDayReward) return false;
    for (int i = 0; i < TotalCount(); ++i) {
        const DailyTaskProgress& task = Tasks()[static_cast<size_t>(i)];
        // Completion is required of every task, but the claimed flag only of those with something
        // to pay.
        if (!task.Completed() || (!task.Claimed && !TaskReward(i).empty())) return false;
    }
    return Data().RewardClaimed || StepReward().empty();
}

Task<bool> DailyTasksService::ClaimTask(int index, CancellationToken ct, Ref<Node> spawnOrigin) {
    if (!CanClaimTask(index)) co_return false;
    _claimingTasks.insert(index);
    // Frees the index on every way out, including a throw from Grant or from the show; otherwise
    // the task could not be claimed again in this session. The explicit erase further down makes
    // this one a harmless repeat.
    const ScopeExit claimed([this, index] { _claimingTasks.erase(index); });
    const RewardList rewards = TaskReward(index);
    // The flag is set and saved inside the callback, because Grant runs it in the same batch as
    // the payment. Moving it after the call would split the two.
    AppliedRewards applied = Grant(rewards, CurrencySource::DailyTask, [this, index] {
        Data().Tasks[static_cast<size_t>(index)].Claimed = true;
        Save();
    });
    _analytics.TrySendEvent("daily_tasks_task_claim", {{"step", static_cast<int64_t>(Data().StepIndex)},
                                                       {"task", EnumName(Tasks()[static_cast<size_t>(index)].Type)}});
    co_await ShowGrant(std::move(applied), CurrencySource::DailyTask, ct, spawnOrigin);
    // Done before the listeners hear of it, so that they see the claim ended.
    _claimingTasks.erase(index);
    OnTasksChanged.Raise();
    co_return true;
}

Task<bool> DailyTasksService::ClaimDayReward(CancellationToken ct, Ref<Node> spawnOrigin) {
    if (!CanClaimDayReward()) co_return false;
    const RewardList rewards = StepReward();
    _claimingDayReward = true;
    // As in ClaimTask, an exception must not leave the mark set, or the box would stay blocked.
    const ScopeExit claimed([this] { _claimingDayReward = false; });
    AppliedRewards applied = Grant(rewards, CurrencySource::DailyTasksBox, [this] {
        Data().RewardClaimed = true;
        Save();
    });
    _analytics.TrySendEvent("daily_tasks_day_claim",
                            {{"step", static_cast<int64_t>(Data().StepIndex)}, {"iteration", Data().LastIterationId}});
    co_await ShowGrant(std::move(applied), CurrencySource::DailyTasksBox, ct, spawnOrigin);
    _claimingDayReward = false;
    OnTasksChanged.Raise();
    co_return true;
}

AppliedRewards DailyTasksService::Grant(const RewardList& rewards, const std::string& source,
                                        const std::function<void()>& record) {
    // The claim is written in the same batch as its rewards: a kill leaves both or neither, never one of the two. A
    // batch the disk refuses throws here, before anything is told of the claim.
    return _grant->Apply(rewards, source, record, source);
}

Task<> DailyTasksService::ShowGrant(AppliedRewards applied, std::string source, CancellationToken ct,
                                    Ref<Node> spawnOrigin) {
    RewardShow show{.currencySource = std::move(source), .ct = ct};
    // Without an origin node the spawn field keeps its default.
    if (spawnOrigin) show.spawn = spawnOrigin->Position();
    co_await _grant->ShowAsync(std::move(applied), std::move(show));
}

} // namespace Vostrelin
