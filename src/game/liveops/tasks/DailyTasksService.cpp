/*
 * Runs the daily cycle on saved data. Starting a day picks a grantable step, draws tasks and
 * copies their rewards into the data; Report then raises the amounts, and finishing clears the day
 * and moves the step on. Because targets and rewards are copied, a configuration change does not
 * alter a running day. Changes are saved before OnTasksChanged is raised, so listeners see stored
 * state. The lobby fragment follows whether the feature is unlocked and a day is active.
 */
#include "game/liveops/tasks/DailyTasksService.h"

#include "game/analytics/AnalyticsService.h"
#include "game/economy/rewards/RewardService.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/ui/fragments/FragmentService.h"

#include <cmath>

namespace Vostrelin {

class LobbyScreen;

DailyTasksService::DailyTasksService(IRemoteConfigProvider& remoteConfigProvider, ScreenService& screenService,
                                     LiveOpsController& liveOpsController, TimeService& timeService,
                                     DailyTasksRemoteConfigHolder& holder, RewardService& rewards,
                                     Lazy<RewardGrant> grant, AnalyticsService& analytics, FragmentService& fragments,
                                     FeatureUnlockService& features, Lazy<RvCardsRewardCalculator> calculator)
    : LiveOpsEventService("DailyTasks", RemoteConfigKeys::DailyTasks, remoteConfigProvider, screenService,
                          liveOpsController, timeService),
      _holder(holder), _rewards(rewards), _grant(grant), _analytics(analytics), _fragments(fragments),
      _features(features), _calculator(calculator),
      // Its own stream, so that drawing tasks leaves the game's shared one as it was.
      _random(static_cast<uint64_t>(DateTime::UtcNow().Ticks())) {
    _features.OnFeatureUnlocked.Subscribe(this, &DailyTasksService::HandleFeatureChanged);
    _features.OnFeatureRelocked.Subscribe(this, &DailyTasksService::HandleFeatureChanged);
}

DailyTasksService::~DailyTasksService() {
    _features.OnFeatureUnlocked.Unsubscribe(this);
    _features.OnFeatureRelocked.Unsubscribe(this);
}

// The order matters: the base prepares the event, the check settles whether a day is running, and
// the fragment is then matched to the result.
Task<> DailyTasksService::PostInitialize(CancellationToken ct) {
    co_await LiveOpsEventService::PostInitialize(ct);
    co_await CheckIterationAtStartUp();
    SyncLobbyFragment();
}

// A configuration without tasks counts as disabled, even when its flag is on.
bool DailyTasksService::IsEnabled() const {
    return Configuration().IsEnabled && !Configuration().Tasks.empty();
}

bool DailyTasksService::IsUnlocked() const {
    return IsEnabled() && _features.IsFeatureUnlocked(Feature::DailyTasks);
}

int DailyTasksService::CompletedCount() const {
    return static_cast<int>(std::ranges::count_if(Tasks(), &DailyTaskProgress::Completed));
}

int DailyTasksService::DeviceOffsetMinutes() {
    try {
        return static_cast<int>(DateTime::LocalUtcOffset().TotalMinutes());
    } catch (const std::exception& error) {
        Log::Warning("[DailyTasks] Cannot read local UTC offset: {}. Falling back to UTC.", error.what());
        return 0;
    }
}

// The offset saved at the start of the day wins, so changing the device's time zone does not shift
// a running day. Between days the device's own offset applies.
int DailyTasksService::ActiveOffset() const {
    return Data().OffsetMinutes.value_or(DeviceOffsetMinutes());
}

// For example, 22:30 UTC with an offset of 120 minutes reads as 00:30 on the next day.
DateTime DailyTasksService::Now() const {
    // The calendar's windows are read as local times, in the zone that the running day began in.
    return _timeService.GetCurrentTimeUtc() + TimeSpan::FromMinutes(ActiveOffset());
}

// A day starts only in the lobby, with a grantable step and at least one task to offer. Reporting
// is off because this is just a question. The tasks drawn here are thrown away;
// StartIterationInternal draws its own.
bool DailyTasksService::CanStartIterationInternal() const {
    if (!_screenService.IsCurrentScreen(Type::Of<LobbyScreen>())) return false;
    return ResolveGrantableStep(Data().StepIndex, false) != -1 && !PickTasks().empty();
}

// A null reward counts as one that cannot be acquired, while an empty list passes.
bool DailyTasksService::CanAcquireAll(const RewardList& rewards) const {
    return std::ranges::all_of(rewards,
                               [this](const RewardPtr& reward) { return reward && _rewards.CanAcquire(reward); });
}

// Walks on from the given index until a step can be granted, trying at most as many steps as
// exist, so it ends even when each one is locked. With no steps configured the index comes back
// unchanged, which lets a day run on its tasks alone; -1 means that steps exist but none can be
// granted.
int DailyTasksService::ResolveGrantableStep(int index, bool report) const {
    const int count = StepCount();
    if (count == 0) return index;
    for (int tried = 0; tried < count; ++tried) {
        if (CanGrantStep(Configuration().GetStep(index))) return index;
        if (report) _analytics.TrySendEvent("daily_tasks_step_skipped", {{"step", static_cast<int64_t>(index)}});
        index = Configuration().NextStepIndex(index);
    }
    if (report) Log::Warning("[DailyTasks] No step can be granted right now — every step has a locked reward.");
    return -1;
}

std::vector<const DailyTaskConfig*> DailyTasksService::PickTasks() const {
    return Configuration().PickTasks(_random,
                                     [this](const DailyTaskConfig& task) { return CanAcquireAll(task.Reward); });
}

// Targets are at least 1, so a configured amount of 0 does not make a task that is complete from
// the start.
std::vector<DailyTaskProgress> DailyTasksService::BuildTasks(const std::vector<const DailyTaskConfig*>& configs) {
    std::vector<DailyTaskProgress> tasks;
    for (const DailyTaskConfig* config : configs)
        tasks.push_back({.Type = config->Type,
                         .Target = std::max(1.0, config->Amount),
                         .Reward = config->Reward,
                         .CoinsFormula = config->CoinsFormula,
                         .CoinsUseBalance = config->UseBalance});
    return tasks;
}

// Without a step the stored reward is emptied and the formula removed, so nothing from an earlier
// day remains.
void DailyTasksService::SnapshotStep(const DailyTasksStep* step) {
    DailyTasksData& data = Data();
    data.StepReward = step ? step->Reward : RewardList{};
    data.StepCoinsFormula = step ? std::optional(step->CoinsFormula) : std::nullopt;
    data.StepCoinsUseBalance = step ? step->UseBalance : true;
}

Task<> DailyTasksService::StartIterationInternal() {
    DailyTasksData& data = Data();
    // The index is settled before the snapshot of the current step. A result of -1 is not stored;
    // the old index stays.
    if (const int step = ResolveGrantableStep(data.StepIndex, true); step >= 0) data.StepIndex = step;
    data.OffsetMinutes = DeviceOffsetMinutes();
    data.RewardClaimed = false;
    SnapshotStep(CurrentStep());
    data.Tasks = BuildTasks(PickTasks());
    Save();
    _analytics.TrySendEvent("daily_tasks_day_started", {{"step", static_cast<int64_t>(data.StepIndex)},
                                                        {"tasks", static_cast<int64_t>(data.Tasks.size())},
                                                        {"offset_minutes", static_cast<int64_t>(*data.OffsetMinutes)}});
    OnTasksChanged.Raise();
    return {};
}

// The day's tasks are already in the saved data, so listeners only need telling to read them.
Task<> DailyTasksService::RestoreIterationInternal() {
    OnTasksChanged.Raise();
    return {};
}

Task<> DailyTasksService::FinishIterationInternal() {
    DailyTasksData& data = Data();
    // Sent before the data is cleared, while the counts and the box state still describe the
    // finished day.
    _analytics.TrySendEvent("daily_tasks_day_finished", {{"step", static_cast<int64_t>(data.StepIndex)},
                                                         {"completed", static_cast<int64_t>(CompletedCount())},
                                                         {"total", static_cast<int64_t>(TotalCount())},
                                                         {"box_claimed", data.RewardClaimed}});
    // The step moves on after every day, done or not; what was left unclaimed is gone.
    data.StepIndex = Configuration().NextStepIndex(data.StepIndex);
    // With the offset gone, ActiveOffset follows the device again until the next day starts.
    data.OffsetMinutes.reset();
    data.RewardClaimed = false;
    data.Tasks.clear();
    Save();
    OnTasksChanged.Raise();
    return {};
}

Task<> DailyTasksService::PostCheckIterationInternal() {
    SyncLobbyFragment();
    return {};
}

// One report can advance several tasks of the same type. With 8 of 10 done, a report of 5 stores
// 10 and later raises the event with 8 as the previous amount. Completed tasks are passed over.
void DailyTasksService::Report(DailyTaskType type, double amount) {
    if (type == DailyTaskType::Unknown || amount <= 0 || !IterationActive()) return;
    std::vector<std::pair<int, double>> changed;
    std::vector<DailyTaskProgress>& tasks = Data().Tasks;
    for (size_t i = 0; i < tasks.size(); ++i) {
        DailyTaskProgress& task = tasks[i];
        if (task.Type != type || task.Completed()) continue;
        changed.emplace_back(static_cast<int>(i), task.Amount);
        task.Amount = std::min(task.Target, task.Amount + amount);
        if (task.Completed()) _popupPending = true;
    }
    if (changed.empty()) return;
    Save();
    OnTasksChanged.Raise();
    // Raised after the loop and the save, so handlers see the final amounts and cannot disturb the
    // walk over the tasks.
    for (const auto& [index, previous] : changed)
        OnTaskProgressed.Raise(index, previous);
}

// Called after start-up, after iteration checks and when the feature is unlocked or locked again.
void DailyTasksService::SyncLobbyFragment() {
    if (IsUnlocked() && IterationActive())
        _fragments.RegisterFragment(FragmentId::DailyTasks);
    else
        _fragments.UnregisterFragment(FragmentId::DailyTasks);
}

void DailyTasksService::HandleFeatureChanged(Feature feature) {
    if (feature != Feature::DailyTasks) return;
    SyncLobbyFragment();
    Refresh();
}

// Developer hooks

void DailyTasksService::Apply(DailyTaskProgress& task, double ratio) {
    // Rounds down to whole progress and stays between 0 and the target: half of 5 gives 2, and a
    // ratio of 1.5 gives 5.
    task.Amount = std::min(task.Target, std::floor(task.Target * std::max(0.0, ratio)));
    // A task that falls below its target loses its claim, so completing it again makes its reward
    // claimable again.
    if (!task.Completed()) task.Claimed = false;
}

void DailyTasksService::SetTaskRatio(int index, double ratio) {
    std::vector<DailyTaskProgress>& tasks = Data().Tasks;
    if (index < 0 || index >= std::ssize(tasks)) return;
    DailyTaskProgress& task = tasks[static_cast<size_t>(index)];
    const double previous = task.Amount;
    Apply(task, ratio);
    Save();
    // Lowering a task raises only the general change event; the progress event and the pending
    // popup are for gains.
    const bool rose = task.Amount > previous;
    if (rose && task.Completed()) _popupPending = true;
    OnTasksChanged.Raise();
    if (rose) OnTaskProgressed.Raise(index, previous);
}

// Unlike SetTaskRatio, this raises no progress event per task and leaves the pending popup as it
// was.
void DailyTasksService::SetAllRatio(double ratio) {
    for (DailyTaskProgress& task : Data().Tasks)
        Apply(task, ratio);
    if (ratio < 1) Data().RewardClaimed = false;
    Save();
    OnTasksChanged.Raise();
}

void DailyTasksService::GoToStep(int index) {
    const int count = StepCount();
    if (count == 0) return;
    // Wraps in both directions: with 5 steps, 7 becomes 2 and -1 becomes 4. Adding count is needed
    // because % keeps the sign of a negative index.
    Data().StepIndex = (count + index % count) % count;
    Data().RewardClaimed = false;
    SnapshotStep(CurrentStep());
    Save();
    OnTasksChanged.Raise();
}

// Replaces the tasks together with their progress and opens the day's reward again, but keeps the
// step and its stored reward.
void DailyTasksService::RerollTasks() {
    Data().Tasks = BuildTasks(PickTasks());
    Data().RewardClaimed = false;
    Save();
    OnTasksChanged.Raise();
}

} // namespace Vostrelin
