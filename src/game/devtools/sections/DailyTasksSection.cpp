/*
 * Builds the "Daily Tasks" cheat section: a live status line, buttons that change the day's tasks,
 * and a sub-page with a line and three buttons for each task. Nothing here keeps task state. Each
 * callback holds the CheatUtility pointer and looks the DailyTasksService up again when it runs,
 * so the section can be built before the service exists, and the pointer has to outlive the menu.
 * Buttons go through With, which logs a warning when there is no service, while the text lines
 * fall back to a short message.
 */
#include "engine/core/NumberFormat.h"
#include "game/devtools/sections/Sections.h"
#include "game/economy/rewards/Rewards.h"
#include "game/liveops/LiveOpsController.h"
#include "game/liveops/tasks/DailyTasksService.h"
#include "game/tutorial/FeatureUnlockService.h"

namespace Vostrelin {
namespace {

DailyTasksService* Service(CheatUtility* cheats) {
    return cheats ? cheats->DailyTasks() : nullptr;
}

/// Runs with the service, or warns that there is none.
std::function<void()> With(CheatUtility* cheats, std::function<void(DailyTasksService&)> action) {
    // The action is moved into the closure and kept for every later press. It receives a
    // reference, so the actions below need no null check of their own for the service.
    return [cheats, action = std::move(action)] {
        DailyTasksService* service = Service(cheats);
        if (!service) return Log::Warning("[DailyTasksDevPanel] DailyTasksService not ready.");
        action(*service);
    };
}

/// "-" for a day box or task without rewards.
std::string RewardsOrDash(const RewardList& rewards) {
    return rewards.empty() ? "-" : RewardsText(rewards);
}

std::string Summary(CheatUtility* cheats) {
    const DailyTasksService* service = Service(cheats);
    // The checks run from the most basic condition to the most specific, and the first one that
    // fails is the one shown. The data is read only once a day is known to be active.
    if (!service) return "Daily tasks: not ready";
    if (!service->IsEnabled()) return "Daily tasks: disabled in remote config";
    if (!service->IsUnlocked()) return "Daily tasks: locked by feature unlock";
    if (!service->IterationActive()) return "Daily tasks: no active day";
    const DailyTasksData& data = service->Data();
    const TimeSpan left = service->TimeUntilEnd();
    // StepIndex counts from 0, so the number after the slash is the last index and not the count:
    // with 7 steps the final one reads "step 6/6". The max keeps an empty step list from showing
    // -1.
    return fmt::format("step {}/{} | {}/{} done | box {} | ends in {:02}:{:02}:{:02} | utc offset {}m", data.StepIndex,
                       std::max(0, service->StepCount() - 1), service->CompletedCount(), service->TotalCount(),
                       data.RewardClaimed ? "claimed" : RewardsOrDash(service->StepReward()), left.Hours(),
                       left.Minutes(), left.Seconds(), data.OffsetMinutes ? std::to_string(*data.OffsetMinutes) : "");
}

std::string TaskLine(CheatUtility* cheats, int index) {
    const DailyTasksService* service = Service(cheats);
    // The row was built for a fixed index, and the task list may have become shorter since then,
    // so the range is checked on every read.
    if (!service || index < 0 || index >= service->TotalCount()) return "-";
    const DailyTaskProgress& task = service->Tasks()[static_cast<size_t>(index)];
    // Claimed is tested first, so a task that is both completed and claimed reads "[claimed]" and
    // not "[ready]".
    const char* mark = task.Claimed ? " [claimed]" : task.Completed() ? " [ready]" : "";
    return fmt::format("{}. {} {}/{}{} → {}", index, EnumName(task.Type), FormatNumber(task.Amount, "0.##"),
                       FormatNumber(task.Target, "0.##"), mark, RewardsOrDash(service->TaskReward(index)));
}

void FillTaskPage(DebugPage& page, CheatUtility* cheats) {
    const DailyTasksService* service = Service(cheats);
    if (!service) return page.AddInfo("DailyTasksService not ready");
    if (service->Tasks().empty()) return page.AddInfo("No active day. Use Force Day Active or wait for 06:00 local.");
    for (int i = 0; i < service->TotalCount(); ++i) {
        // The name on the buttons is read once, when the page is filled, whereas the line above
        // them reads the task anew each time through TaskLine.
        const std::string name = EnumName(service->Tasks()[static_cast<size_t>(i)].Type);
        page.AddDynamicInfo([cheats, i] { return TaskLine(cheats, i); });
        // The ratio is a share of the task's target. The 90% step leaves a task just short of
        // done, so that the last bit can be earned in play.
        for (const auto& [label, ratio] : {std::pair{"reset", 0.0}, {"90%", 0.9}, {"100%", 1.0}})
            page.AddButton(fmt::format("{}. {} — {}", i, name, label),
                           With(cheats, [i, ratio](DailyTasksService& tasks) { tasks.SetTaskRatio(i, ratio); }));
    }
}

} // namespace

DebugSection& DailyTasksDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Daily Tasks");
    section.AddDynamicInfo([cheats] { return Summary(cheats); });
    section.AddButton("Reset All", With(cheats, [](DailyTasksService& tasks) { tasks.SetAllRatio(0); }));
    section.AddButton("Complete All", With(cheats, [](DailyTasksService& tasks) { tasks.SetAllRatio(1); }));
    // With has already found the service through cheats, so cheats is not null here. Refresh comes
    // after the event is forced, so that the service looks at the new state and not the old one.
    section.AddButton("Force Day Active", With(cheats, [cheats](DailyTasksService& tasks) {
                          if (LiveOpsController* liveOps = cheats->LiveOps()) {
                              liveOps->ForceEventActive(DailyTasksService::LiveOpsEventId);
                              tasks.Refresh();
                          }
                      }));
    section.AddButton("Force Unlock Feature", With(cheats, [cheats](DailyTasksService& tasks) {
                          if (FeatureUnlockService* features = cheats->FeatureUnlock()) {
                              features->ForceUnlock(Feature::DailyTasks);
                              tasks.Refresh();
                          }
                      }));
    section.AddButton("Prev Step", With(cheats, [](DailyTasksService& tasks) { tasks.ShiftStep(-1); }));
    section.AddButton("Next Step", With(cheats, [](DailyTasksService& tasks) { tasks.ShiftStep(1); }));
    section.AddButton("Reroll Tasks", With(cheats, [](DailyTasksService& tasks) { tasks.RerollTasks(); }));
    section.AddSubPage("Tasks of the day", [cheats](DebugPage& page) { FillTaskPage(page, cheats); });
    return section;
}

} // namespace Vostrelin
