/*
 * Gives the debug menu a section for cloud saves: a status text, a choice of mode for the next
 * start, and buttons that push, pull, imitate an operator's edit or wipe the server's copy. The
 * operations share one path: AddOperation makes the button, the press looks up the service and
 * starts the task, and RunAsync waits for it and logs the result.
 */
#include "game/backend/cloud/CloudSaveConfig.h"
#include "game/backend/cloud/CloudSaveService.h"
#include "game/devtools/sections/Sections.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"

namespace Vostrelin {
namespace {

constexpr int OperatorLevelStep = 3;
constexpr double OperatorCoins = 5000;

// Both parameters are taken by value because the coroutine runs on after the button handler has
// returned; a reference to the handler's data could be dangling by then.
Task<> RunAsync(Task<bool> operation, std::string label) {
    const bool ok = co_await operation;
    Log::Info("[CloudSave][DEV] {}: {}", label, ok ? "ok" : "failed");
}

/// The cloud operations run whenever the service is there, ready or not.
void AddOperation(DebugSection& section, CheatUtility* cheats, std::string label, std::string name,
                  std::function<Task<bool>(CloudSaveService&)> operation) {
    // The name and the operation are moved into the handler, which outlives this call. A press
    // without the service starts nothing and logs nothing.
    section.AddButton(std::move(label), [cheats, name = std::move(name), operation = std::move(operation)] {
        if (CloudSaveService* cloud = cheats ? cheats->CloudSave() : nullptr)
            RunAsync(operation(*cloud), name).Forget();
    });
}

} // namespace

DebugSection& CloudSaveDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Cloud Save");
    section.AddDynamicInfo([cheats] {
        return Ready(cheats) && cheats->CloudSave() ? cheats->CloudSave()->DevDescribe()
                                                    : std::string("Cloud save: not ready");
    });
    // Each mode is a pointer to a string literal, which lives as long as the program, so the
    // handlers can safely keep the pointer alone. These buttons need no service.
    for (const auto& [label, mode] :
         {std::pair{"Next start: RC mode", ""}, std::pair{"Next start: playfab", "playfab"},
          std::pair{"Next start: local", "local"}, std::pair{"Next start: disabled", "disabled"}})
        section.AddButton(label, [mode] { CloudSaveDevMode::SetOverride(mode); });
    AddOperation(section, cheats, "Push now", "push", [](CloudSaveService& cloud) { return cloud.PushNowAsync(); });
    AddOperation(section, cheats, "Pull now (no apply)", "pull",
                 [](CloudSaveService& cloud) { return cloud.ReconcileNowAsync(); });
    // The level is the loaded record's as the operation starts; the edit itself begins from the stored text.
    AddOperation(section, cheats, "Operator: level +3 (restart)", "operator level edit",
                 [cheats](CloudSaveService& cloud) {
                     // Read at the press, not while the section is built: with level index 4
                     // loaded, the edit asks for 7.
                     return cloud.DevSimulateOperatorLevelEditAsync(cheats->Save()->GameData().economyLevelIndex +
                                                                    OperatorLevelStep);
                 });
    AddOperation(section, cheats, "Operator: coins 5000 (restart)", "operator coins edit",
                 [](CloudSaveService& cloud) { return cloud.DevSimulateOperatorCoinsEditAsync(OperatorCoins); });
    AddOperation(section, cheats, "Wipe server mirror", "wipe",
                 [](CloudSaveService& cloud) { return cloud.DevWipeServerAsync(); });
    return section;
}

} // namespace Vostrelin
