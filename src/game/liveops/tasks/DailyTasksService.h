#pragma once

#include "engine/core/RandomGenerator.h"
#include "game/liveops/tasks/DailyTasksConfig.h"

#include <set>

namespace Vostrelin {

class AnalyticsService;
class FeatureUnlockService;
class FragmentService;
class RewardGrant;
struct AppliedRewards;
class RewardService;
class RvCardsRewardCalculator;
enum class Feature;

/// The daily tasks: a live event whose every iteration is one day, which begins and ends at local times. A day
/// starts in the lobby with the next grantable day box and a pick of tasks from the pool; the tracker adds progress;
/// each finished task and the box for finishing them all is claimed by hand, and what is left unclaimed when the day
/// ends is lost.
class DailyTasksService final : public LiveOpsEventService<DailyTasksRemoteConfig, DailyTasksData> {
public:
    static constexpr char LiveOpsEventId[] = "daily_tasks";

    DailyTasksService(IRemoteConfigProvider& remoteConfigProvider, ScreenService& screenService,
                      LiveOpsController& liveOpsController, TimeService& timeService,
                      DailyTasksRemoteConfigHolder& holder, RewardService& rewards, Lazy<RewardGrant> grant,
                      AnalyticsService& analytics, FragmentService& fragments, FeatureUnlockService& features,
                      Lazy<RvCardsRewardCalculator> calculator);
    ~DailyTasksService() override;

    Task<> PostInitialize(CancellationToken ct) override;

    /// A configuration with a pool, switched on.
    bool IsEnabled() const;
    bool IsUnlocked() const;
    const std::vector<DailyTaskProgress>& Tasks() const { return Data().Tasks; }
    int TotalCount() const { return static_cast<int>(Tasks().size()); }
    int CompletedCount() const;
    bool AllTasksCompleted() const { return TotalCount() >= 1 && CompletedCount() == TotalCount(); }
    int StepCount() const { return static_cast<int>(Configuration().Steps.size()); }
    const DailyTasksStep* CurrentStep() const { return Configuration().GetStep(Data().StepIndex); }
    using LiveOpsEventService::IterationActive;
    using LiveOpsEventService::TimeUntilEnd;

    /// Adds progress to every unfinished task of that type in the running day.
    void Report(DailyTaskType type, double amount = 1);
    /// Runs one iteration check, without waiting for it.
    void Refresh() { this->CheckIterationInternal().Forget(); }
    bool PopupPending() const { return _popupPending; }
    void MarkPopupShown() { _popupPending = false; }

    // Rewards and claims
    /// Coin rewards in coins at today's prices.
    RewardList TaskReward(int index) const;
    RewardList StepReward() const;
    bool CanClaimTask(int index) const;
    bool CanClaimDayReward() const;
    bool HasClaimable() const;
    bool IsClaiming(int index) const { return _claimingTasks.contains(index); }
    bool DayRewardClaimed() const;
    bool AllRewardsClaimed() const;
    /// False when there is nothing to claim. The claim and its rewards are saved together, before they are shown
    /// flying from `spawnOrigin`; cancelling cuts only the show short.
    Task<bool> ClaimTask(int index, CancellationToken ct = {}, Ref<Node> spawnOrigin = {});
    Task<bool> ClaimDayReward(CancellationToken ct = {}, Ref<Node> spawnOrigin = {});

    // Developer hooks
    void SetTaskRatio(int index, double ratio);
    void SetAllRatio(double ratio);
    void GoToStep(int index);
    void ShiftStep(int delta) {
        GoToStep(static_cast<int>((int64_t{Data().StepIndex} + delta) % std::max(1, StepCount())));
    }
    void RerollTasks();

    /// The day's list, its progress or its claims changed.
    Event<> OnTasksChanged;
    /// One task gained progress: its index and its amount before.
    Event<int, double> OnTaskProgressed;

private:
    std::string LiveOpsKey() const override { return LiveOpsEventId; }
    std::string DebugKey() const override { return "DailyTasks"; }
    bool UpdateEachSecond() const override { return false; }
    DateTime Now() const override;
    bool IsActive() const override { return IsUnlocked(); }
    bool CanStartIterationInternal() const override;
    bool IsIterationFinished() const override { return false; }
    void LoadRemoteConfig() override { _configuration = _holder.Config(); }
    Task<> StartIterationInternal() override;
    Task<> RestoreIterationInternal() override;
    Task<> FinishIterationInternal() override;
    Task<> PostCheckIterationInternal() override;

    std::vector<const DailyTaskConfig*> PickTasks() const;
    static std::vector<DailyTaskProgress> BuildTasks(const std::vector<const DailyTaskConfig*>& configs);
    void SnapshotStep(const DailyTasksStep* step);
    int ResolveGrantableStep(int index, bool report) const;
    bool CanAcquireAll(const RewardList& rewards) const;
    bool CanGrantStep(const DailyTasksStep* step) const { return step && CanAcquireAll(step->Reward); }
    void SyncLobbyFragment();
    void HandleFeatureChanged(Feature feature);
    static int DeviceOffsetMinutes();
    int ActiveOffset() const;
    RewardList ResolveCoins(const RewardList& rewards, const std::optional<std::string>& formula,
                            bool useBalance) const;
    double CoinsBase(const std::optional<std::string>& formula, bool useBalance) const;
    /// Pays the rewards and runs `record` in one batch; every kind is acquired from `source`.
    AppliedRewards Grant(const RewardList& rewards, const std::string& source, const std::function<void()>& record);
    /// Flies the paid currency from `spawnOrigin`, the middle of the screen without one, then plays the other shows.
    Task<> ShowGrant(AppliedRewards applied, std::string source, CancellationToken ct, Ref<Node> spawnOrigin);
    static void Apply(DailyTaskProgress& task, double ratio);

    DailyTasksRemoteConfigHolder& _holder;
    RewardService& _rewards;
    Lazy<RewardGrant> _grant;
    AnalyticsService& _analytics;
    FragmentService& _fragments;
    FeatureUnlockService& _features;
    Lazy<RvCardsRewardCalculator> _calculator;
    /// Drawn from by every pick, the test pick before a start included.
    mutable RandomGenerator _random;
    std::set<int> _claimingTasks;
    bool _claimingDayReward = false;
    mutable std::map<std::string, double> _coinsBaseCache;
    mutable int64_t _coinsBaseFrame = -1;
    bool _popupPending = false;
};

} // namespace Vostrelin
