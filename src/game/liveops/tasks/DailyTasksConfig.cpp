/*
 * Maps the daily tasks' remote document, their visuals and the saved day to and from stored
 * fields, and answers what is asked of them: which step applies and which follows, which tasks a
 * day gets, and what a task is called. One Describe per struct serves both reading and writing;
 * those of the saved day also repair out-of-range values, but only while reading. A task type goes
 * through the codec at the end, so an unreadable one becomes Unknown instead of failing the whole
 * document, and PickTasks then leaves it out.
 */
#include "game/liveops/tasks/DailyTasksConfig.h"

#include "engine/core/Format.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Strings.h"
#include "game/common/text/MeasurementUnits.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Vostrelin {

namespace {

constexpr char LogTag[] = "[SafeDailyTaskTypeConverter]";
constexpr int MaxOffsetMinutes = 14 * 60;

/// `Unknown` too: a record that saved a task of a type it did not know reads back quietly.
bool IsDefined(int value) {
    return std::ranges::any_of(EnumTableOf<DailyTaskType>().entries,
                               [value](const EnumTable::Entry& entry) { return entry.value == value; });
}

// Tries the text as a name first, then as a whole decimal number, so both "UseNitro" and "3" give
// UseNitro. Empty text goes straight to the warning.
DailyTaskType FromText(const std::string& text) {
    if (!text.empty()) {
        if (const std::optional<DailyTaskType> named = ParseEnum<DailyTaskType>(text);
            named && IsDefined(static_cast<int>(*named)))
            return *named;
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // from_chars stops at the first character that is no digit and still reports success, so
        // "3x" is turned away only by the check that the whole text was used. A number too big for
        // an int comes back as an error.
        if (error == std::errc() && end == text.data() + text.size() && IsDefined(number))
            return static_cast<DailyTaskType>(number);
    }
    Log::Warning("{} Unknown task string '{}'. Treating as Unknown.", LogTag, text);
    return DailyTaskType::Unknown;
}

} // namespace

// Each failure ends in Unknown: the throw below and those of the JSON library land in the same
// catch, which logs them.
DailyTaskType ReadDailyTaskType(const Json& value) {
    try {
        if (value.is_number_integer()) {
            // Signed and unsigned values are compared apart: 18446744073709551615 read as an int64
            // would turn into -1, the number of Unknown, and pass as a known type without a
            // warning.
            const bool fits = value.is_number_unsigned()
                                  ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                                  : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                        value.get<int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) throw std::overflow_error("Value was either too large or too small for an Int32.");
            const auto number = static_cast<int>(value.get<int64_t>());
            if (IsDefined(number)) return static_cast<DailyTaskType>(number);
            Log::Warning("{} Unknown task int '{}'. Treating as Unknown.", LogTag, number);
            return DailyTaskType::Unknown;
        }
        if (value.is_string()) return FromText(value.get<std::string>());
    } catch (const std::exception& error) {
        Log::Warning("{} Failed to read DailyTaskType: {}", LogTag, error.what());
    }
    // Null, a fraction, an object or a list: nothing that names a type.
    return DailyTaskType::Unknown;
}

void DailyTaskConfig::Describe(Fields& f) {
    f("group", Group);
    f("type", Type);
    f("amount", Amount);
    f("coins_formula", CoinsFormula);
    f("use_balance", UseBalance);
    f("reward", Reward);
}

void DailyTasksStep::Describe(Fields& f) {
    f("coins_formula", CoinsFormula);
    f("use_balance", UseBalance);
    f("reward", Reward);
}

void DailyTasksRemoteConfig::Describe(Fields& f) {
    f("is_enabled", IsEnabled);
    f("loop_from", LoopFrom);
    f("groups_per_day", GroupsPerDay);
    f("steps", Steps);
    f("tasks", Tasks);
    f("available_rewards", AvailableRewards);
    f("available_currencies", AvailableCurrencies);
    f("available_tasks", AvailableTasks);
}

// The pointer goes into Steps, so it holds only while that vector stays unchanged.
const DailyTasksStep* DailyTasksRemoteConfig::GetStep(int index) const {
    if (Steps.empty()) return nullptr;
    return index >= 0 && index < std::ssize(Steps) ? &Steps[static_cast<size_t>(index)] : &Steps.front();
}

// With 7 steps and LoopFrom 3, index 5 gives 6 and index 6 gives 3, so steps 0 to 2 are not met
// again. An index past the end loops the same way, and a LoopFrom outside the list starts over at
// 0.
int DailyTasksRemoteConfig::NextStepIndex(int index) const {
    const auto count = static_cast<int>(Steps.size());
    if (count == 0) return 0;
    if (index < count - 1) return index + 1;
    return LoopFrom >= 0 && LoopFrom < count ? LoopFrom : 0;
}

// Gathers the tasks by group name in order of first appearance, drops the groups that cannot be
// granted, then shuffles and cuts. The result points into Tasks and must not outlive this config
// or a change of that list.
std::vector<const DailyTaskConfig*>
DailyTasksRemoteConfig::PickTasks(RandomGenerator& random,
                                  const std::function<bool(const DailyTaskConfig&)>& canGrant) const {
    struct Group {
        std::string name;
        std::vector<const DailyTaskConfig*> entries;
        bool grantable = true;
    };
    std::vector<Group> groups;
    for (const DailyTaskConfig& task : Tasks) {
        // Skipped before its group is looked up, so an unknown type neither creates a group nor
        // spoils one: the group's other tasks can still be picked.
        if (task.Type == DailyTaskType::Unknown) continue;
        const std::string name = task.Group.value_or("");
        auto group = std::ranges::find(groups, name, &Group::name);
        if (group == groups.end()) group = groups.insert(groups.end(), Group{.name = name});
        group->entries.push_back(&task);
        // One refusal settles the whole group, and canGrant is not asked about its later entries.
        if (group->grantable && !canGrant(task)) group->grantable = false;
    }
    // Done before the cut, so that a group that cannot be granted does not use up one of the day's
    // places.
    std::erase_if(groups, [](const Group& group) { return !group.grantable; });
    groups = random.ByRandomKey(groups);
    // A negative GroupsPerDay counts as 0, and the minimum keeps resize from padding the list with
    // empty groups: 3 groups with a limit of 5 stay 3.
    groups.resize(std::min(groups.size(), static_cast<size_t>(std::max(0, GroupsPerDay))));
    std::vector<const DailyTaskConfig*> picked;
    for (const Group& group : groups)
        picked.insert(picked.end(), group.entries.begin(), group.entries.end());
    return picked;
}

void DailyTaskVisual::Describe(Fields& f) {
    f("Type", Type);
    f.Optional("Icon", Icon);
    f("Title", Title);
}

// The first entry of a type wins if it is listed twice; null when the type has none.
const DailyTaskVisual* DailyTaskVisualsConfig::Get(DailyTaskType type) const {
    const auto found = std::ranges::find(_visuals, type, &DailyTaskVisual::Type);
    return found == _visuals.end() ? nullptr : &*found;
}

std::string DailyTaskVisualsConfig::Title(DailyTaskType type, double target) const {
    const DailyTaskVisual* visual = Get(type);
    if (!visual || visual->Title.empty()) return EnumName(type);
    // A title without placeholders is returned as written and does not go through Format.
    if (visual->Title.find("{0}") == std::string::npos && visual->Title.find("{1}") == std::string::npos)
        return visual->Title;
    return Format(visual->Title, target, Strings::ToLower(MeasurementUnits::DistanceLong()));
}

void DailyTaskProgress::Describe(Fields& f) {
    f("Type", Type);
    f("Amount", Amount);
    f("Target", Target);
    f("Claimed", Claimed);
    f("Reward", Reward);
    f("CoinsFormula", CoinsFormula);
    f("CoinsUseBalance", CoinsUseBalance);
    // Target is repaired before Amount, because the amount's range ends at the target and
    // std::clamp needs an upper bound that is not below 0. The negated comparisons also catch NaN,
    // for which a plain "Target < 1" would be false.
    if (!f.IsReading()) return;
    // A day's task is built with a target of at least 1 and an amount within it; a stored one that is not would
    // stand finished for nothing, or never finish.
    if (!(Target >= 1)) {
        Log::Warning("[DailyTasks] A stored target {} of a {} task is out of range: 1 is kept.", Target,
                     EnumName(Type));
        Target = 1;
    }
    if (!(Amount >= 0 && Amount <= Target)) {
        // With a target of 10, a stored 12 becomes 10 and -3 becomes 0. NaN is handled apart
        // because clamp would hand it back unchanged.
        const double kept = std::isnan(Amount) ? 0 : std::clamp(Amount, 0.0, Target);
        Log::Warning("[DailyTasks] A stored amount {} of a {} task is out of range: {} is kept.", Amount,
                     EnumName(Type), kept);
        Amount = kept;
    }
}

void DailyTasksData::Describe(Fields& f) {
    LiveOpsServiceData::Describe(f);
    f("StepIndex", StepIndex);
    // Only the lower bound can be checked here, as the number of steps belongs to the remote
    // config; GetStep answers an index that is too high with the first step.
    if (f.IsReading() && StepIndex < 0) {
        Log::Warning("[DailyTasks] A stored step {} is out of range: 0 is kept.", StepIndex);
        StepIndex = 0;
    }
    f("OffsetMinutes", OffsetMinutes);
    // No zone is further than 14 hours from UTC; a stored day further off would end at once.
    if (f.IsReading() && OffsetMinutes && std::abs(*OffsetMinutes) > MaxOffsetMinutes) {
        Log::Warning("[DailyTasks] A stored offset of {} minutes is out of range: the device's own is used.",
                     *OffsetMinutes);
        OffsetMinutes.reset();
    }
    f("RewardClaimed", RewardClaimed);
    f("CoinsBase", CoinsBase);
    f("StepReward", StepReward);
    f("StepCoinsFormula", StepCoinsFormula);
    f("StepCoinsUseBalance", StepCoinsUseBalance);
    f("Tasks", Tasks);
}

} // namespace Vostrelin

void Engine::Codec<Vostrelin::DailyTaskType>::Read(const Reader& reader, Vostrelin::DailyTaskType& type) {
    type = Vostrelin::ReadDailyTaskType(reader.Value());
}

void Engine::Codec<Vostrelin::DailyTaskType>::Write(Writer& writer, Vostrelin::DailyTaskType type) {
    // Saved by name, while the reader takes names and numbers alike.
    writer.SetString(EnumName(type));
}
