#pragma once

#include "engine/core/RandomGenerator.h"
#include "engine/ui/Sprite.h"
#include "game/config/RemoteConfigHolderBase.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/economy/rewards/IReward.h"
#include "game/liveops/LiveOpsEventService.h"

namespace Vostrelin {

/// What a task counts. The numbers are those of the saves and the documents.
enum class DailyTaskType {
    Unknown = -1,
    CompleteCity,
    WatchAds,
    UpgradePig,
    UseNitro,
    SpendRubies,
    FlyDistance,
    EatBurgers,
    UpgradeSlingshotCard,
    UpgradeIncomeCard,
    OpenCoinChest,
    FindNewSwagItem,
};

/// Never fails: a type this version does not know reads as `Unknown`, warned of when it looked like one.
DailyTaskType ReadDailyTaskType(const Json& value);

inline constexpr char DefaultCoinsFormula[] = "(a+b+c)/3";

/// One task of the pool. A coin reward's amount is a multiple of the coin base that `CoinsFormula` gives.
struct DailyTaskConfig {
    /// Tasks of one group are picked together; null is the empty group.
    std::optional<std::string> Group;
    DailyTaskType Type = DailyTaskType::Unknown;
    /// Metres, rubies, food or a count; below 1 it becomes 1.
    double Amount = 1;
    std::string CoinsFormula = DefaultCoinsFormula;
    bool UseBalance = true;
    RewardList Reward;

    void Describe(Fields& f);
};

/// One day box.
struct DailyTasksStep {
    std::string CoinsFormula = DefaultCoinsFormula;
    bool UseBalance = true;
    RewardList Reward;

    void Describe(Fields& f);
};

/// The "daily_tasks" document.
struct DailyTasksRemoteConfig {
    bool IsEnabled = true;
    /// Where the steps go on after the last one; the steps before it are played once.
    int LoopFrom = 0;
    int GroupsPerDay = 5;
    std::vector<DailyTasksStep> Steps;
    std::vector<DailyTaskConfig> Tasks;
    /// The editors' lists; the game does not read them.
    RewardList AvailableRewards;
    std::vector<std::string> AvailableCurrencies;
    std::vector<std::string> AvailableTasks;

    /// Null without steps; the first step for an index out of range.
    const DailyTasksStep* GetStep(int index) const;
    int NextStepIndex(int index) const;
    /// Whole groups in a random order, at most `GroupsPerDay` of them; a group with an entry that cannot be granted
    /// is left out.
    std::vector<const DailyTaskConfig*> PickTasks(RandomGenerator& random,
                                                  const std::function<bool(const DailyTaskConfig&)>& canGrant) const;
    /// For the editors: the document as it would be sent.
    std::string ToJson() const { return ToJsonText(*this); }

    void Describe(Fields& f);
};

class DailyTasksRemoteConfigHolder : public RemoteConfigHolderBase<DailyTasksRemoteConfig> {
public:
    std::string_view RemoteKey() const override { return RemoteConfigKeys::DailyTasks; }
    const DailyTasksRemoteConfig& Config() const { return GetRemoteConfig(); }
};

struct DailyTaskVisual {
    DailyTaskType Type = DailyTaskType::Unknown;
    Sprite Icon;
    /// "{0}" is the target, "{1}" the long distance unit in lower case.
    std::string Title;

    void Describe(Fields& f);
};

/// The icon and title of each task type.
struct DailyTaskVisualsConfig {
    std::vector<DailyTaskVisual> _visuals;

    const DailyTaskVisual* Get(DailyTaskType type) const;
    std::string Title(DailyTaskType type, double target) const;

    void Describe(Fields& f) { f("_visuals", _visuals); }
};

/// One task of the running day.
struct DailyTaskProgress {
    DailyTaskType Type = DailyTaskType::Unknown;
    /// Never above `Target`.
    double Amount = 0;
    double Target = 1;
    bool Claimed = false;
    /// As in the pool: coin amounts are still multiples of the coin base.
    RewardList Reward;
    std::string CoinsFormula = DefaultCoinsFormula;
    /// Null reads as true.
    std::optional<bool> CoinsUseBalance;

    bool Completed() const { return Amount >= Target; }
    void Describe(Fields& f);
};

struct DailyTasksData : LiveOpsServiceData {
    /// Also numbers the day in analytics.
    int StepIndex = 0;
    /// Minutes ahead of UTC, fixed while a day runs; null between days.
    std::optional<int> OffsetMinutes;
    /// The day box of the running day.
    bool RewardClaimed = false;
    /// The last positive coin base, for when a formula gives none.
    double CoinsBase = 0;
    RewardList StepReward;
    std::optional<std::string> StepCoinsFormula;
    std::optional<bool> StepCoinsUseBalance;
    std::vector<DailyTaskProgress> Tasks;

    void Describe(Fields& f);
};

} // namespace Vostrelin

template <>
struct Engine::Codec<Vostrelin::DailyTaskType> {
    static void Read(const Reader& reader, Vostrelin::DailyTaskType& type);
    static void Write(Writer& writer, Vostrelin::DailyTaskType type);
};
